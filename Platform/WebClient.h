#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

// Web requests, answered without waiting: the answer comes later from the event loop, never
// from within the call, and never once `context` is gone.
class WebClient
{
public:
    struct Reply
    {
        // Where the answer came from, after any redirection.
        QUrl url;
        // At most the bytes the request allowed.
        QByteArray body;
        // Why there is no answer; nothing when the request succeeded.
        std::optional<QString> error;
    };
    using Answer = std::function<void(const Reply &)>;

    virtual ~WebClient() = default;
    virtual void get(const QUrl &url, qint64 largestBody, QObject *context, Answer answer) = 0;
    virtual void postJson(const QUrl &url, const QByteArray &body, QObject *context, Answer answer) = 0;
};
