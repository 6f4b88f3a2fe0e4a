/*
 * Passes web requests on to a client made by a plugin's factory function. Both request methods go
 * through loaded(), which tries the plugin once and returns the client or null. On null it has
 * already queued the error answer, so the caller has nothing left to do.
 */
#include "Platform/PluginWebClient.h"

#include "Platform/PlatformPlugin.h"
#include "Platform/PlatformPluginEntryPoints.h"
#include "Platform/SystemLog.h"

#include <QTimer>

PluginWebClient::PluginWebClient(QStringList pluginDirectories)
    : m_pluginDirectories(std::move(pluginDirectories))
{
}

PluginWebClient::~PluginWebClient() = default;

void PluginWebClient::get(const QUrl &url, qint64 largestBody, QObject *context, Answer answer)
{
    // loaded() copies the answer only when it fails, so on success it is still whole and can be
    // moved on.
    if (WebClient *client = loaded(context, answer))
        client->get(url, largestBody, context, std::move(answer));
}

void PluginWebClient::postJson(const QUrl &url, const QByteArray &body, QObject *context, Answer answer)
{
    if (WebClient *client = loaded(context, answer))
        client->postJson(url, body, context, std::move(answer));
}

WebClient *PluginWebClient::loaded(QObject *context, const Answer &answer)
{
    // Requests are made on the window's thread only.
    if (!m_tried) {
        m_tried = true;
        const auto create = reinterpret_cast<decltype(&zorviCreateWebClient)>(PlatformPlugin::entryPoint(
            m_pluginDirectories, QStringLiteral("network"), "zorviCreateWebClient", m_loadError));
        if (create)
            m_client.reset(create());
        else
            SystemLog::write(m_loadError + QStringLiteral(" Zorvi makes no web requests."));
    }
    // The zero timer answers after this call has returned, and not at all if context is destroyed
    // first.
    if (!m_client)
        QTimer::singleShot(0, context, [answer, error = m_loadError] {
            answer(Reply{QUrl(), QByteArray(), error});
        });
    return m_client.get();
}
