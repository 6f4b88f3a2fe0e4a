#pragma once

#include "Platform/Reachability.h"

#include <functional>

// Reachability with statuses a test sets; counts how often it was asked.
class FakeReachability : public Reachability
{
public:
    ReachabilityMonitor::Status linkStatus = ReachabilityMonitor::NotReachable;
    ReachabilityMonitor::Status hostStatus = ReachabilityMonitor::NotReachable;
    int checks = 0;

    std::unique_ptr<ReachabilityMonitor> localWiFi() override
    {
        ++checks;
        return std::make_unique<Monitor>([this] { return linkStatus; });
    }
    std::unique_ptr<ReachabilityMonitor> host(const QString &) override
    {
        return std::make_unique<Monitor>([this] { return hostStatus; });
    }

private:
    class Monitor : public ReachabilityMonitor
    {
    public:
        explicit Monitor(std::function<Status()> status) : m_status(std::move(status)) {}
        Status currentStatus() override { return m_status(); }

    private:
        std::function<Status()> m_status;
    };
};
