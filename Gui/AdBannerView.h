#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;

// The advertising banner: one line of text fetched from the ad endpoint of the build. A build
// without an endpoint shows no ad and reports the failure.
class AdBannerView : public QWidget
{
    Q_OBJECT

public:
    explicit AdBannerView(QUrl endpoint, QWidget *parent = nullptr);
    ~AdBannerView() override;

    void loadAd(const QString &adUnit);

signals:
    void adReceived();
    void adFailed(const QString &reason);

private:
    QUrl m_endpoint;
    QLabel *m_text;
    QNetworkAccessManager *m_network = nullptr;
};
