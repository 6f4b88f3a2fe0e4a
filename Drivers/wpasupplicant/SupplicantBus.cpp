#include "SupplicantBus.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include <cstdio>

namespace {

// Long enough for a daemon in the middle of a scan, short enough that a stuck one is noticed.
constexpr int callTimeoutMilliseconds = 2000;

} // namespace

const QString SupplicantBus::service = QStringLiteral("fi.w1.wpa_supplicant1");
const QString SupplicantBus::rootPath = QStringLiteral("/fi/w1/wpa_supplicant1");
const QString SupplicantBus::rootInterface = QStringLiteral("fi.w1.wpa_supplicant1");
const QString SupplicantBus::interfaceInterface = QStringLiteral("fi.w1.wpa_supplicant1.Interface");
const QString SupplicantBus::bssInterface = QStringLiteral("fi.w1.wpa_supplicant1.BSS");
const QString SupplicantBus::networkInterface = QStringLiteral("fi.w1.wpa_supplicant1.Network");
const QString SupplicantBus::propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

SupplicantBus::SupplicantBus() : m_connection(QDBusConnection::systemBus()) {}

QDBusMessage SupplicantBus::call(const QString &path, const QString &interface, const QString &method,
                                 const QVariantList &arguments) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return m_connection.call(message, QDBus::Block, callTimeoutMilliseconds);
}

std::optional<QVariant> SupplicantBus::property(const QString &path, const QString &interface,
                                                const QString &name) const
{
    const QDBusMessage reply = call(path, propertiesInterface, QStringLiteral("Get"), {interface, name});
    if (failed(reply) || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().first().value<QDBusVariant>().variant();
}

bool SupplicantBus::setProperty(const QString &path, const QString &interface, const QString &name,
                                const QVariant &value) const
{
    const QDBusMessage reply = call(path, propertiesInterface, QStringLiteral("Set"),
                                    {interface, name, QVariant::fromValue(QDBusVariant(value))});
    if (failed(reply))
        logFailure(QStringLiteral("Setting %1").arg(name), reply);
    return !failed(reply);
}

QList<std::pair<QString, QVariantMap>> SupplicantBus::propertiesOfEach(const QStringList &paths,
                                                                       const QString &interface) const
{
    QList<QDBusPendingCall> pending;
    for (const QString &path : paths) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("GetAll"));
        message.setArguments({interface});
        pending.append(m_connection.asyncCall(message, callTimeoutMilliseconds));
    }
    QList<std::pair<QString, QVariantMap>> answered;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        pending[index].waitForFinished();
        const QDBusMessage reply = pending[index].reply();
        // An object can go between the listing and the question: a BSS that expired.
        if (!failed(reply) && !reply.arguments().isEmpty())
            answered.append({paths[index], qdbus_cast<QVariantMap>(reply.arguments().first())});
    }
    return answered;
}

QStringList SupplicantBus::pathsIn(const QVariant &value)
{
    QStringList paths;
    const QList<QDBusObjectPath> objects = value.canConvert<QDBusArgument>()
                                               ? qdbus_cast<QList<QDBusObjectPath>>(value)
                                               : value.value<QList<QDBusObjectPath>>();
    for (const QDBusObjectPath &path : objects)
        paths.append(path.path());
    return paths;
}

QVariantMap SupplicantBus::mapIn(const QVariant &value)
{
    return value.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(value) : value.toMap();
}

bool SupplicantBus::failed(const QDBusMessage &reply)
{
    return reply.type() != QDBusMessage::ReplyMessage;
}

void SupplicantBus::log(const QString &line)
{
    std::fprintf(stderr, "wpasupplicant: %s\n", line.toUtf8().constData());
}

QString SupplicantBus::describe(const QDBusMessage &reply)
{
    return QStringLiteral("%1 (%2)").arg(reply.errorMessage(), reply.errorName());
}

void SupplicantBus::logFailure(const QString &what, const QDBusMessage &reply)
{
    log(QStringLiteral("%1 failed: %2").arg(what, describe(reply)));
}
