/*
 * Declares a WebClient that keeps one network access manager for its requests and answers each
 * when its reply finishes.
 */
#pragma once

#include "Platform/WebClient.h"

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// Web requests through Qt Network.
class QtWebClient : public WebClient
{
public:
    QtWebClient();
    ~QtWebClient() override;

    void get(const QUrl &url, qint64 largestBody, QObject *context, Answer answer) override;
    void postJson(const QUrl &url, const QByteArray &body, QObject *context, Answer answer) override;

private:
    // A largestBody of 0 or less leaves the answer's body empty.
    static void answerWhenFinished(QNetworkReply *reply, qint64 largestBody, QObject *context, Answer answer);

    std::unique_ptr<QNetworkAccessManager> m_network;
};
