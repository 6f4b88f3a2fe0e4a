#pragma once

#include "Platform/FunctionReachabilityMonitor.h"

// Reachability with statuses a test sets, told after a delay a test sets too; counts how often
// it was asked. The status is read when the answer is given, not when it is asked for.
class FakeReachability : public Reachability
{
public:
    ReachabilityMonitor::Status linkStatus = ReachabilityMonitor::NotReachable;
    ReachabilityMonitor::Status hostStatus = ReachabilityMonitor::NotReachable;
    int answerDelayMilliseconds = 0;
    int checks = 0;

    std::unique_ptr<ReachabilityMonitor> localWiFi() override
    {
        ++checks;
        return std::make_unique<FunctionReachabilityMonitor>([this] { return linkStatus; },
                                                             answerDelayMilliseconds);
    }
    std::unique_ptr<ReachabilityMonitor> host(const QString &) override
    {
        return std::make_unique<FunctionReachabilityMonitor>([this] { return hostStatus; },
                                                             answerDelayMilliseconds);
    }
};
