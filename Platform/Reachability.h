#pragma once

#include <QString>

#include <memory>

// The status of one path to the network at the moment it is asked.
class ReachabilityMonitor
{
public:
    enum Status
    {
        NotReachable = 0,
        ReachableViaWiFi = 1,
        ReachableViaCellular = 2
    };

    virtual ~ReachabilityMonitor() = default;
    virtual Status currentStatus() = 0;
};

// Makes the monitors of the internet check: the local wireless link, and a host on the internet.
class Reachability
{
public:
    virtual ~Reachability() = default;
    virtual std::unique_ptr<ReachabilityMonitor> localWiFi() = 0;
    virtual std::unique_ptr<ReachabilityMonitor> host(const QString &hostName) = 0;
};
