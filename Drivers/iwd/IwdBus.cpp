#include "IwdBus.h"

#include <QDBusArgument>

#include <cstdio>

namespace {
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace

const QString IwdBus::service = QStringLiteral("net.connman.iwd");
const QString IwdBus::agentManagerPath = QStringLiteral("/net/connman/iwd");
const QString IwdBus::agentManagerInterface = QStringLiteral("net.connman.iwd.AgentManager");
const QString IwdBus::deviceInterface = QStringLiteral("net.connman.iwd.Device");
const QString IwdBus::stationInterface = QStringLiteral("net.connman.iwd.Station");
const QString IwdBus::networkInterface = QStringLiteral("net.connman.iwd.Network");
const QString IwdBus::knownNetworkInterface = QStringLiteral("net.connman.iwd.KnownNetwork");
const QString IwdBus::basicServiceSetInterface = QStringLiteral("net.connman.iwd.BasicServiceSet");

IwdBus::IwdBus() : m_connection(QDBusConnection::systemBus()) {}

QDBusMessage IwdBus::message(const QString &path, const QString &interface, const QString &method,
                             const QVariantList &arguments) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

QDBusMessage IwdBus::call(const QString &path, const QString &interface, const QString &method,
                          const QVariantList &arguments, std::chrono::milliseconds limit) const
{
    return m_connection.call(message(path, interface, method, arguments), QDBus::Block,
                             static_cast<int>(limit.count()));
}

std::optional<QVariant> IwdBus::property(const QString &path, const QString &interface,
                                         const QString &name) const
{
    const QDBusMessage reply = call(path, propertiesInterface, QStringLiteral("Get"), {interface, name});
    if (failed(reply) || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().first().value<QDBusVariant>().variant();
}

std::optional<ManagedObjects> IwdBus::managedObjects(QDBusMessage *failure) const
{
    const QDBusMessage reply = call(QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                    QStringLiteral("GetManagedObjects"));
    if (failed(reply) || reply.arguments().isEmpty()) {
        if (failure)
            *failure = reply;
        return std::nullopt;
    }
    return qdbus_cast<ManagedObjects>(reply.arguments().first());
}

bool IwdBus::failed(const QDBusMessage &reply)
{
    return reply.type() != QDBusMessage::ReplyMessage;
}

void IwdBus::log(const QString &line)
{
    std::fprintf(stderr, "iwd driver: %s\n", line.toUtf8().constData());
}

void IwdBus::logFailure(const QString &what, const QDBusMessage &reply)
{
    log(QStringLiteral("%1 failed: %2 (%3)").arg(what, reply.errorMessage(), reply.errorName()));
}
