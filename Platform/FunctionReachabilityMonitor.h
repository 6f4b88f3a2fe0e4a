#pragma once

#include "Platform/Reachability.h"

#include <functional>

// A monitor whose status is whatever its function answers when asked.
class FunctionReachabilityMonitor : public ReachabilityMonitor
{
public:
    explicit FunctionReachabilityMonitor(std::function<Status()> status) : m_status(std::move(status)) {}
    Status currentStatus() override { return m_status(); }

private:
    std::function<Status()> m_status;
};
