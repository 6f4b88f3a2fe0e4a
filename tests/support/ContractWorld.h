#pragma once

#include "Core/DriverLaunch.h"
#include "support/HostedDriver.h"
#include "support/SimulatedWorld.h"
#include "support/SupplicantStandIn.h"

#include <QJsonArray>

#include <memory>

// The contract suite's networks, served by the back end it runs against, which
// ZORVI_CONTRACT_BACKEND names: the simulated radio's world file (the default), or, for
// "wpasupplicant", the wpa_supplicant stand-in with the same networks in its air.
class ContractWorld
{
public:
    explicit ContractWorld(const QJsonArray &networks)
    {
        if (!underStandIn()) {
            m_simulated = std::make_unique<SimulatedWorld>();
            m_simulated->setWorld(networks);
            return;
        }
        m_standIn = std::make_unique<SupplicantStandIn>();
        for (const QJsonValue &network : networks)
            m_standIn->add(network.toObject());
    }

    static bool underStandIn() { return qEnvironmentVariable("ZORVI_CONTRACT_BACKEND") == u"wpasupplicant"; }

    static QString library()
    {
        return underStandIn() ? QStringLiteral(ZORVI_WPASUPPLICANT_DRIVER) : QStringLiteral(ZORVI_SIM_DRIVER);
    }

    // Each operation in a driver of its own, as Zorvi loads the plugin for every operation.
    static DriverLaunch driver() { return hostedDriver(library()); }

    // The back end has no list to give: the simulated radio told so, the daemon gone.
    void withdrawList()
    {
        if (m_simulated)
            m_simulated->setWorld({}, QStringLiteral("no-list"));
        else
            m_standIn->stopDaemon();
    }

    // A real daemon goes back on its own to the network it was on before a join that failed or
    // was cancelled, some time after the join has ended.
    static bool returnsToEarlierNetwork() { return underStandIn(); }

private:
    std::unique_ptr<SimulatedWorld> m_simulated;
    std::unique_ptr<SupplicantStandIn> m_standIn;
};
