#pragma once

#include "Platform/PageViewTracker.h"
#include "Platform/RunLoop.h"

#include <QStringList>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

// Sends the page views, nothing else, to the endpoint of the build, in one request per dispatch
// period. A build without an endpoint reports nothing and says so.
class HttpPageViewTracker : public PageViewTracker
{
public:
    HttpPageViewTracker(QUrl endpoint, RunLoop &runLoop);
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
    std::unique_ptr<QNetworkAccessManager> m_network;
};
