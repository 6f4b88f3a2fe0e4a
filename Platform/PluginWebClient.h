#pragma once

#include "Platform/WebClient.h"

#include <QStringList>

#include <memory>

// The web client of libzorvi-network.so, loaded for the first request so that start-up does not
// load Qt Network and what it links. When the plugin cannot be had, the log says why, once, and
// every request answers with that reason.
class PluginWebClient : public WebClient
{
public:
    explicit PluginWebClient(QStringList pluginDirectories);
    ~PluginWebClient() override;

    void get(const QUrl &url, qint64 largestBody, QObject *context, Answer answer) override;
    void postJson(const QUrl &url, const QByteArray &body, QObject *context, Answer answer) override;

private:
    // Null, with the reason kept, when the plugin cannot be had.
    WebClient *loaded(QObject *context, const Answer &answer);

    QStringList m_pluginDirectories;
    bool m_tried = false;
    QString m_loadError;
    std::unique_ptr<WebClient> m_client;
};
