#pragma once

#include "Platform/Reachability.h"

#include <QObject>
#include <QTimer>

// A monitor whose status is whatever its function answers, for statuses that are quick to
// tell (a file, the interface list); the answer still comes from the event loop.
class FunctionReachabilityMonitor : public ReachabilityMonitor
{
public:
    explicit FunctionReachabilityMonitor(std::function<Status()> status, int delayMilliseconds = 0)
        : m_status(std::move(status)), m_delayMilliseconds(delayMilliseconds)
    {
    }

    void requestStatus(Answer answer) override
    {
        QTimer::singleShot(m_delayMilliseconds, &m_context,
                           [status = m_status, answer = std::move(answer)] { answer(status()); });
    }

private:
    std::function<Status()> m_status;
    int m_delayMilliseconds;
    // Holds the pending answers, so none arrives once the monitor is gone.
    QObject m_context;
};
