#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Calls on NetworkManager's objects over the system bus. Each call is bounded in time, since a
// scan or a join blocks the window while it runs.
class NetworkManagerBus
{
public:
    // Each object's properties, interface by interface, by the object's path.
    using ObjectProperties = QMap<QString, QVariantMap>;
    using ManagedObjects = QHash<QString, ObjectProperties>;

    static const QString service;
    static const QString managerPath;
    static const QString managerInterface;
    static const QString deviceInterface;
    static const QString wirelessInterface;
    static const QString accessPointInterface;
    static const QString settingsPath;
    static const QString settingsInterface;
    static const QString connectionInterface;
    static const QString activeConnectionInterface;
    static const QString objectManagerPath;
    static const QString objectManagerInterface;

    NetworkManagerBus();

    QDBusConnection connection() const { return m_connection; }

    // The reply, or an error message when NetworkManager refused or did not answer in time.
    QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {}) const;

    // The same call on every path at once, with the replies in the order of the paths.
    QList<QDBusMessage> callEach(const QStringList &paths, const QString &interface, const QString &method,
                                 const QVariantList &arguments = {}) const;

    // Sends without waiting for the answer; returns once the bus has the message.
    void send(const QString &path, const QString &interface, const QString &method,
              const QVariantList &arguments = {}) const;

    std::optional<QVariant> property(const QString &path, const QString &interface,
                                     const QString &name) const;

    // What GetManagedObjects answered.
    static ManagedObjects objectsIn(const QDBusMessage &reply);

    static QStringList pathsIn(const QVariant &argument);
    static bool failed(const QDBusMessage &reply);

    // Never with a pass phrase: this is the log of a process that may show it to anyone.
    static void log(const QString &line);
    static void logFailure(const QString &what, const QDBusMessage &reply);

private:
    QDBusMessage message(const QString &path, const QString &interface, const QString &method,
                         const QVariantList &arguments) const;

    QDBusConnection m_connection;
};
