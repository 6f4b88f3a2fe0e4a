#pragma once

#include "Platform/Reachability.h"

// The reachability of the simulated device: what the network it joined, as its state file says,
// gives. The link is up while it is joined to a network; any host answers as its internet does.
class SimulatedReachability : public Reachability
{
public:
    explicit SimulatedReachability(QString statePath);

    std::unique_ptr<ReachabilityMonitor> localWiFi() override;
    std::unique_ptr<ReachabilityMonitor> host(const QString &hostName) override;

private:
    QString m_statePath;
};
