#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class UrlOpener;

// The advertising banner: a picture and the web address it leads to, named by the ad endpoint
// of the build as {"image": URL, "link": URL}. A build without an endpoint shows no ad and
// reports the failure.
class AdBannerView : public QWidget
{
    Q_OBJECT

public:
    AdBannerView(QUrl endpoint, UrlOpener &urlOpener, QWidget *parent = nullptr);
    ~AdBannerView() override;

    void loadAd(const QString &adUnit);
    QUrl link() const { return m_link; }

signals:
    void adReceived();
    void adFailed(const QString &reason);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void pictureArrived(QNetworkReply *reply, const QUrl &link);

    QUrl m_endpoint;
    UrlOpener &m_urlOpener;
    QLabel *m_picture;
    QUrl m_link;
    QNetworkAccessManager *m_network = nullptr;
};
