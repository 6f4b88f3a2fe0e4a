#include "Platform/HttpPageViewTracker.h"

#include "Platform/SystemLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

HttpPageViewTracker::HttpPageViewTracker(QUrl endpoint, RunLoop &runLoop)
    : m_endpoint(std::move(endpoint)), m_runLoop(runLoop)
{
}

HttpPageViewTracker::~HttpPageViewTracker() = default;

void HttpPageViewTracker::start(const QString &account, int dispatchPeriodSeconds)
{
    m_account = account;
    if (m_endpoint.isEmpty() || m_dispatchTimer)
        return;
    m_network = std::make_unique<QNetworkAccessManager>();
    m_dispatchTimer = m_runLoop.repeating(m_runLoop.now().addSecs(dispatchPeriodSeconds),
                                          dispatchPeriodSeconds, [this] { dispatch(); });
}

std::optional<QString> HttpPageViewTracker::trackPageview(const QString &page)
{
    if (m_endpoint.isEmpty())
        return QStringLiteral("no analytics endpoint is set in this build");
    if (!m_dispatchTimer)
        return QStringLiteral("the tracker has not been started");
    m_pending << page;
    return std::nullopt;
}

void HttpPageViewTracker::dispatch()
{
    if (m_pending.isEmpty())
        return;
    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("account"), m_account},
                                  {QStringLiteral("pages"), QJsonArray::fromStringList(m_pending)}})
            .toJson(QJsonDocument::Compact);
    m_pending.clear();
    QNetworkReply *reply = m_network->post(request, body);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
        if (reply->error() != QNetworkReply::NoError)
            SystemLog::trace(QStringLiteral("Page views not reported: %1").arg(reply->errorString()));
        reply->deleteLater();
    });
}
