#pragma once

#include "Drivers/Apple80211.h"
#include "NetworkManagerBus.h"

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

// Follows one activation on one device to its end, on the thread that asked for it (the one
// whose event loop delivers the bus's signals). It listens from its making, so a failure that
// NetworkManager reports while the activation is still being asked for is not missed. Asking and
// following share one budget, the join's: NetworkManager may take long to answer the asking
// itself (authorisation, a password prompt of polkit's).
//
// cancelRequested may be set from any thread while the watch waits; the watch then ends the
// activation itself. An activation that does not come up is ended too, so that NetworkManager
// does not go on with it (asking secret agents for another key) after the join has given up;
// but a device past the key exchange and still waiting for an address when the budget is spent
// is on the network, and is left there.
class ActivationWatch : public QObject
{
    Q_OBJECT

public:
    // accessPointPath: the access point asked for, or "/" for NetworkManager to find one.
    ActivationWatch(const NetworkManagerBus &bus, const QString &devicePath, const QString &accessPointPath,
                    const std::atomic<bool> &cancelRequested, QDeadlineTimer budget);
    ~ActivationWatch() override;

    // Whether NetworkManager has a key of its own for the activation, or must ask secret agents.
    enum class Key
    {
        Held,
        Missing
    };

    // The reply to a call that starts the activation, waited for within the budget; none when the
    // join was cancelled first.
    std::optional<QDBusMessage> ask(const QString &path, const QString &interface, const QString &method,
                                    const QVariantList &arguments) const;

    // Once the active connection is up or has gone, the join is cancelled, or the budget is spent.
    JoinResult outcome(const QString &activeConnectionPath, Key key);

    // For a failed device's reason (NMDeviceStateReason).
    static JoinResult codeForFailure(uint deviceStateReason, Key key);

private slots:
    void deviceStateChanged(uint newState, uint oldState, uint reason);

private:
    std::optional<JoinResult> settledCode(const QString &activeConnectionPath, Key key);
    void deactivate(const QString &activeConnectionPath) const;
    // Whether the access point asked for is still on the air, as far as NetworkManager knows: listed,
    // and heard by the last scan.
    bool accessPointStays() const;
    // Runs the thread's events until done() holds, the budget is spent or the join is cancelled.
    void waitUntil(const std::function<bool()> &done) const;

    const NetworkManagerBus &m_bus;
    QString m_devicePath;
    QString m_accessPointPath;
    const std::atomic<bool> &m_cancelRequested;
    QDeadlineTimer m_budget;
    std::optional<uint> m_failureReason;
    // The device got past the key exchange: it is on the network, if without an address yet.
    bool m_associated = false;
    std::optional<QDeadlineTimer> m_endedAt;
};
