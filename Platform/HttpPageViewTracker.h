#pragma once

#include "Platform/PageViewTracker.h"
#include "Platform/RunLoop.h"
#include "Platform/WebClient.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

// Sends the page views, nothing else, to the endpoint of the build, in one request per dispatch
// period. A build without an endpoint reports nothing and says so.
class HttpPageViewTracker : public PageViewTracker
{
public:
    HttpPageViewTracker(QUrl endpoint, RunLoop &runLoop, WebClient &web);
    ~HttpPageViewTracker() override;

    void start(const QString &account, int dispatchPeriodSeconds) override;
    std::optional<QString> trackPageview(const QString &page) override;

private:
    void dispatch();

    QUrl m_endpoint;
    RunLoop &m_runLoop;
    QString m_account;
    QStringList m_pending;
    std::unique_ptr<RepeatingTimer> m_dispatchTimer;
    WebClient &m_web;
    // No report's answer arrives once the tracker is gone.
    QObject m_replies;
};
