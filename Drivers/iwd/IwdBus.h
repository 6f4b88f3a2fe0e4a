#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <optional>

// Each object iwd has, by path, with its interfaces' properties by interface name.
using ManagedObjects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;

// Calls on iwd's objects over the system bus, each bounded in time.
class IwdBus
{
public:
    static const QString service;
    static const QString agentManagerPath;
    static const QString agentManagerInterface;
    static const QString deviceInterface;
    static const QString stationInterface;
    static const QString networkInterface;
    static const QString knownNetworkInterface;
    static const QString basicServiceSetInterface;

    // Long enough for a busy daemon, short enough that a stuck one does not hold a scan up.
    static constexpr std::chrono::milliseconds callLimit{2000};

    IwdBus();

    QDBusConnection connection() const { return m_connection; }

    QDBusMessage message(const QString &path, const QString &interface, const QString &method,
                         const QVariantList &arguments = {}) const;

    // The reply, or an error message when iwd refused or did not answer in time.
    QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {}, std::chrono::milliseconds limit = callLimit) const;

    std::optional<QVariant> property(const QString &path, const QString &interface,
                                     const QString &name) const;

    // Everything iwd has now; the failed reply when it cannot say.
    std::optional<ManagedObjects> managedObjects(QDBusMessage *failure = nullptr) const;

    static bool failed(const QDBusMessage &reply);

    // Never with a pass phrase: this is the log of a process that may show it to anyone.
    static void log(const QString &line);
    static void logFailure(const QString &what, const QDBusMessage &reply);

private:
    QDBusConnection m_connection;
};
