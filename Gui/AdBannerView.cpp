#include "Gui/AdBannerView.h"

#include "Platform/UrlOpener.h"
#include "Platform/WebClient.h"

#include <QHBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QUrlQuery>

namespace {

constexpr qint64 largestPicture = 512 * 1024;

// Only web addresses come from the ad: nothing that would open a file or run a program.
bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http");
}

} // namespace

AdBannerView::AdBannerView(QUrl endpoint, WebClient &web, UrlOpener &urlOpener, QWidget *parent)
    : QWidget(parent), m_endpoint(std::move(endpoint)), m_web(web), m_urlOpener(urlOpener),
      m_picture(new QLabel(this))
{
    setObjectName(QStringLiteral("AdBanner"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(320, 50);
    m_picture->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
}

AdBannerView::~AdBannerView() = default;

void AdBannerView::loadAd(const QString &adUnit)
{
    if (m_endpoint.isEmpty()) {
        QTimer::singleShot(0, this,
                           [this] { emit adFailed(QStringLiteral("no ad endpoint is set in this build")); });
        return;
    }
    QUrl url = m_endpoint;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("unit"), adUnit);
    url.setQuery(query);
    m_web.get(url, 64 * 1024, this, [this](const WebClient::Reply &reply) {
        if (reply.error) {
            emit adFailed(*reply.error);
            return;
        }
        const QJsonObject ad = QJsonDocument::fromJson(reply.body).object();
        const QUrl image = reply.url.resolved(QUrl(ad.value(QLatin1String("image")).toString()));
        const QUrl link(ad.value(QLatin1String("link")).toString());
        if (!isWebAddress(image) || !isWebAddress(link)) {
            emit adFailed(QStringLiteral("the ad names no picture or no web address"));
            return;
        }
        m_web.get(image, largestPicture, this, [this, link](const WebClient::Reply &picture) {
            const QImage decoded = QImage::fromData(picture.body);
            if (picture.error || decoded.isNull()) {
                emit adFailed(picture.error.value_or(QStringLiteral("the ad's picture cannot be read")));
                return;
            }
            m_picture->setPixmap(
                QPixmap::fromImage(decoded.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            m_link = link;
            setCursor(Qt::PointingHandCursor);
            // Until an ad arrives the banner's place stays blank, not an empty box.
            setProperty("loaded", true);
            style()->unpolish(this);
            style()->polish(this);
            emit adReceived();
        });
    });
}

void AdBannerView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (m_link.isValid())
        m_urlOpener.open(m_link);
}
