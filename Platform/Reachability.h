#pragma once

#include <QString>

#include <functional>
#include <memory>

// The status of one path to the network, asked for without waiting.
class ReachabilityMonitor
{
public:
    enum Status
    {
        NotReachable = 0,
        ReachableViaWiFi = 1,
        ReachableViaCellular = 2
    };
    using Answer = std::function<void(Status)>;

    virtual ~ReachabilityMonitor() = default;

    // Asks for the status now. The answer comes later from the event loop of the thread that
    // asked, never from within this call, and never once the monitor is gone.
    virtual void requestStatus(Answer answer) = 0;
};

// Makes the monitors of the internet check: the local wireless link, and a host on the internet.
class Reachability
{
public:
    virtual ~Reachability() = default;
    virtual std::unique_ptr<ReachabilityMonitor> localWiFi() = 0;
    virtual std::unique_ptr<ReachabilityMonitor> host(const QString &hostName) = 0;
};
