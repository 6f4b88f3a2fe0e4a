#pragma once

#include "Drivers/Apple80211.h"
#include "NetworkManagerBus.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <optional>

// Follows one activation on one device to its end, on the thread that asked for it (the one
// whose event loop delivers the bus's signals). It listens from its making, so a failure that
// NetworkManager reports while the activation is still being asked for is not missed.
//
// cancelRequested may be set from any thread while the watch waits; the watch then ends the
// activation itself.
class ActivationWatch : public QObject
{
    Q_OBJECT

public:
    ActivationWatch(const NetworkManagerBus &bus, const QString &devicePath,
                    const std::atomic<bool> &cancelRequested);
    ~ActivationWatch() override;

    // Whether NetworkManager has a key of its own for the activation, or must ask secret agents.
    enum class Key
    {
        Held,
        Missing
    };

    // Once the active connection is up or has gone, the join is cancelled, or the time is up.
    JoinResult outcome(const QString &activeConnectionPath, std::chrono::milliseconds limit, Key key);

    // For a failed device's reason (NMDeviceStateReason).
    static JoinResult codeForFailure(uint deviceStateReason, Key key);

private slots:
    void deviceStateChanged(uint newState, uint oldState, uint reason);

private:
    std::optional<JoinResult> settledCode(const QString &activeConnectionPath, QEventLoop &loop, Key key);
    void deactivate(const QString &activeConnectionPath) const;

    const NetworkManagerBus &m_bus;
    QString m_devicePath;
    const std::atomic<bool> &m_cancelRequested;
    std::optional<uint> m_failureReason;
    std::optional<QDeadlineTimer> m_endedAt;
};
