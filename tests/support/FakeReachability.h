#pragma once

#include "Platform/FunctionReachabilityMonitor.h"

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
        return std::make_unique<FunctionReachabilityMonitor>([this] { return linkStatus; });
    }
    std::unique_ptr<ReachabilityMonitor> host(const QString &) override
    {
        return std::make_unique<FunctionReachabilityMonitor>([this] { return hostStatus; });
    }
};
