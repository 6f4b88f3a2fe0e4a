#pragma once

#include "NetworkManagerBus.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// Follows one activation on one device to its end, on the thread that asked for it (the one
// whose event loop delivers the bus's signals). It listens from its making, so a failure that
// NetworkManager reports while the activation is still being asked for is not missed.
class ActivationWatch : public QObject
{
    Q_OBJECT

public:
    ActivationWatch(const NetworkManagerBus &bus, const QString &devicePath);
    ~ActivationWatch() override;

    // The driver's result code once the active connection is up or has gone, or the time is up.
    int outcome(const QString &activeConnectionPath, std::chrono::milliseconds limit);

    // The driver's result code for a failed device's reason (NMDeviceStateReason).
    static int codeForFailure(uint deviceStateReason);

    static constexpr int joined = 0;
    static constexpr int timedOut = -6;
    static constexpr int notInRange = -3;
    static constexpr int refused = -26;
    static constexpr int failed = -1;

private slots:
    void deviceStateChanged(uint newState, uint oldState, uint reason);

private:
    std::optional<int> settledCode(const QString &activeConnectionPath, QEventLoop &loop);

    const NetworkManagerBus &m_bus;
    QString m_devicePath;
    std::optional<uint> m_failureReason;
    std::optional<QDeadlineTimer> m_endedAt;
};
