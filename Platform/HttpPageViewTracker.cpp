#include "Platform/HttpPageViewTracker.h"

#include "Platform/SystemLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

HttpPageViewTracker::HttpPageViewTracker(QUrl endpoint, RunLoop &runLoop, WebClient &web)
    : m_endpoint(std::move(endpoint)), m_runLoop(runLoop), m_web(web)
{
}

// Defined here because the header only declares QNetworkAccessManager, which unique_ptr must see
// whole to delete.
HttpPageViewTracker::~HttpPageViewTracker() = default;

void HttpPageViewTracker::start(const QString &account, int dispatchPeriodSeconds)
{
    m_account = account;
    if (m_endpoint.isEmpty() || m_dispatchTimer)
        return;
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
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("account"), m_account},
                                  {QStringLiteral("pages"), QJsonArray::fromStringList(m_pending)}})
            .toJson(QJsonDocument::Compact);
    m_pending.clear();
    m_web.postJson(m_endpoint, body, &m_replies, [](const WebClient::Reply &reply) {
        if (reply.error)
            SystemLog::trace(QStringLiteral("Page views not reported: %1").arg(*reply.error));
    });
}
