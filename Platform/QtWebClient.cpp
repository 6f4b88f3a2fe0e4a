/*
 * Sends GET and POST requests through one QNetworkAccessManager and turns each finished reply into
 * a call of the request's Answer, by way of answerWhenFinished().
 */
#include "Platform/QtWebClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

QtWebClient::QtWebClient() : m_network(std::make_unique<QNetworkAccessManager>()) {}

QtWebClient::~QtWebClient() = default;

void QtWebClient::get(const QUrl &url, qint64 largestBody, QObject *context, Answer answer)
{
    answerWhenFinished(m_network->get(QNetworkRequest(url)), largestBody, context, std::move(answer));
}

void QtWebClient::postJson(const QUrl &url, const QByteArray &body, QObject *context, Answer answer)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // With a limit of 0 the body is not read: a post answers with the URL and any error.
    answerWhenFinished(m_network->post(request, body), 0, context, std::move(answer));
}

void QtWebClient::answerWhenFinished(QNetworkReply *reply, qint64 largestBody, QObject *context,
                                     Answer answer)
{
    // The reply goes when it is done, whether or not anyone is still there to be told.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // deleteLater, though connected first, frees the reply only back in the event loop, so this
    // handler can still read it. With context as receiver, the handler is disconnected when
    // context is destroyed.
    QObject::connect(
        reply, &QNetworkReply::finished, context, [reply, largestBody, answer = std::move(answer)] {
            Reply answered{reply->url(), largestBody > 0 ? reply->read(largestBody) : QByteArray(),
                           std::nullopt};
            if (reply->error() != QNetworkReply::NoError)
                answered.error = reply->errorString();
            answer(answered);
        });
}
