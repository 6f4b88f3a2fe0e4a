#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The radio of the simulation: the access points of a world file, read afresh at every scan,
// and the device's association, kept in a state file since the plugin lives for one operation.
//
// ZORVI_SIM_WORLD names the world file (the bundled demo world when unset) and ZORVI_SIM_STATE
// the state file (beside the world when unset). The interface name of the bind call is not used:
// the simulated device has one radio.
class SimulatedRadio
{
public:
    SimulatedRadio();

    // The public part of every valid network, in the world's order; no list when the world says
    // so or cannot be read.
    std::optional<QByteArray> scan();

    // The driver's result code; the association takes the network's "delay" seconds.
    int associate(const QByteArray &network, const char *passphrase);

private:
    std::optional<QJsonArray> readWorld();
    void writeState(const QJsonObject &state);

    QString m_worldPath;
    QString m_statePath;
};
