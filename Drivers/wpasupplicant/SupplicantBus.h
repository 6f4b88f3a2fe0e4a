#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Calls on wpa_supplicant's objects over the system bus, each bounded in time so that a stuck
// daemon cannot hold an operation past its limit.
class SupplicantBus
{
public:
    static const QString service;
    static const QString rootPath;
    static const QString rootInterface;
    static const QString interfaceInterface;
    static const QString bssInterface;
    static const QString networkInterface;
    static const QString propertiesInterface;

    SupplicantBus();

    QDBusConnection connection() const { return m_connection; }

    // The reply, or an error message when wpa_supplicant refused or did not answer in time.
    QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {}) const;

    std::optional<QVariant> property(const QString &path, const QString &interface,
                                     const QString &name) const;
    bool setProperty(const QString &path, const QString &interface, const QString &name,
                     const QVariant &value) const;

    // The properties of each object that answered, with its path, asked for all at once.
    QList<std::pair<QString, QVariantMap>> propertiesOfEach(const QStringList &paths,
                                                            const QString &interface) const;

    static QStringList pathsIn(const QVariant &value);
    // A dictionary (a{sv}) as the bus hands it over, nested in a reply or not.
    static QVariantMap mapIn(const QVariant &value);
    static bool failed(const QDBusMessage &reply);

    // Never with a pass phrase: the log of this process may be shown to anyone.
    static void log(const QString &line);
    static void logFailure(const QString &what, const QDBusMessage &reply);
    static QString describe(const QDBusMessage &reply);

private:
    QDBusConnection m_connection;
};
