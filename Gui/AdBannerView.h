#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class UrlOpener;
class WebClient;

// The advertising banner: a picture and the web address it leads to, named by the ad endpoint
// of the build as {"image": URL, "link": URL}. A build without an endpoint shows no ad and
// reports the failure.
class AdBannerView : public QWidget
{
    Q_OBJECT

public:
    AdBannerView(QUrl endpoint, WebClient &web, UrlOpener &urlOpener, QWidget *parent = nullptr);
    ~AdBannerView() override;

    void loadAd(const QString &adUnit);
    QUrl link() const { return m_link; }

signals:
    void adReceived();
    void adFailed(const QString &reason);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QUrl m_endpoint;
    WebClient &m_web;
    UrlOpener &m_urlOpener;
    QLabel *m_picture;
    QUrl m_link;
};
