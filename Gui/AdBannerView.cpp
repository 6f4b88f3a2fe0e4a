#include "Gui/AdBannerView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

AdBannerView::AdBannerView(QUrl endpoint, QWidget *parent)
    : QWidget(parent), m_endpoint(std::move(endpoint)), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("AdBanner"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(320, 50);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_text);
}

AdBannerView::~AdBannerView() = default;

void AdBannerView::loadAd(const QString &adUnit)
{
    if (m_endpoint.isEmpty()) {
        QTimer::singleShot(0, this,
                           [this] { emit adFailed(QStringLiteral("no ad endpoint is set in this build")); });
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QUrl url = m_endpoint;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("unit"), adUnit);
    url.setQuery(query);
    QNetworkReply *reply = m_network->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const QString text = QString::fromUtf8(reply->readAll().left(200)).trimmed();
        if (reply->error() != QNetworkReply::NoError || text.isEmpty()) {
            emit adFailed(reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                   : QStringLiteral("empty ad"));
            return;
        }
        m_text->setText(text);
        emit adReceived();
    });
}
