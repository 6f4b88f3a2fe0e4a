/*
 * Builds method calls to NetworkManager, sends them over the system bus and unpacks the answers
 * into plain Qt containers. Single calls, batches and property reads share message() for building
 * the request and one time limit. Errors come back as messages rather than exceptions, so a caller
 * passes a reply through failed() before trusting its arguments; objectsIn() and pathsIn() give
 * empty results when the expected type is not there.
 */
#include "NetworkManagerBus.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCall>

#include <cstdio>

namespace {

// Long enough for a busy daemon, short enough that a stuck one does not freeze the window.
constexpr int callTimeoutMilliseconds = 2000;

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

// The bus name and the manager's interface have the same text but fill different fields of a call.
// Being built at run time, these strings must not be read by static initialisers in other source
// files.
const QString NetworkManagerBus::service = QStringLiteral("org.freedesktop.NetworkManager");
const QString NetworkManagerBus::managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString NetworkManagerBus::managerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString NetworkManagerBus::deviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString NetworkManagerBus::wirelessInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString NetworkManagerBus::accessPointInterface =
    QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString NetworkManagerBus::settingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString NetworkManagerBus::settingsInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString NetworkManagerBus::connectionInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString NetworkManagerBus::activeConnectionInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString NetworkManagerBus::objectManagerPath = QStringLiteral("/org/freedesktop");
const QString NetworkManagerBus::objectManagerInterface =
    QStringLiteral("org.freedesktop.DBus.ObjectManager");

// A bus that cannot be reached is not reported here; the calls made later come back as errors,
// which failed() catches.
NetworkManagerBus::NetworkManagerBus() : m_connection(QDBusConnection::systemBus()) {}

QDBusMessage NetworkManagerBus::message(const QString &path, const QString &interface, const QString &method,
                                        const QVariantList &arguments) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

QDBusMessage NetworkManagerBus::call(const QString &path, const QString &interface, const QString &method,
                                     const QVariantList &arguments) const
{
    // Block runs no event loop while it waits, so window events are not handled in the middle of a
    // call.
    return m_connection.call(message(path, interface, method, arguments), QDBus::Block,
                             callTimeoutMilliseconds);
}

QList<QDBusMessage> NetworkManagerBus::callEach(const QStringList &paths, const QString &interface,
                                                const QString &method, const QVariantList &arguments) const
{
    QList<QDBusPendingCall> pending;
    // All requests go out before the first wait, so NetworkManager can work on the later ones
    // while the first is awaited.
    for (const QString &path : paths)
        pending.append(
            m_connection.asyncCall(message(path, interface, method, arguments), callTimeoutMilliseconds));
    QList<QDBusMessage> replies;
    for (QDBusPendingCall &call : pending) {
        call.waitForFinished();
        // A failed call adds its error message too, which keeps replies[i] matched to paths[i];
        // profileFor() relies on that.
        replies.append(call.reply());
    }
    return replies;
}

void NetworkManagerBus::send(const QString &path, const QString &interface, const QString &method,
                             const QVariantList &arguments) const
{
    // An error sent in answer, such as a refused scan, is dropped.
    m_connection.send(message(path, interface, method, arguments));
    // The bus answers one sender's messages in order: once it has answered this, it holds the
    // message above, which is then not lost if the process ends right away.
    m_connection.call(QDBusMessage::createMethodCall(
                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                          QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
                      QDBus::Block, callTimeoutMilliseconds);
}

std::optional<QVariant> NetworkManagerBus::property(const QString &path, const QString &interface,
                                                    const QString &name) const
{
    const QDBusMessage reply = call(path, propertiesInterface, QStringLiteral("Get"), {interface, name});
    // currentNetwork() turns the missing value into state 0, which ends its wait for the device to
    // settle.
    if (failed(reply) || reply.arguments().isEmpty())
        return std::nullopt;
    // Get wraps the value in a D-Bus variant, which is taken off here.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

NetworkManagerBus::ManagedObjects NetworkManagerBus::objectsIn(const QDBusMessage &reply)
{
    ManagedObjects objects;
    const QDBusArgument argument = reply.arguments().value(0).value<QDBusArgument>();
    // An error or an empty reply yields a default argument, which is no map. The empty result then
    // makes readObjects() report the manager as left out.
    if (argument.currentType() != QDBusArgument::MapType)
        return objects;
    // The argument is a read cursor: begin, entry and end calls must pair up, and each path is
    // read before its interfaces.
    argument.beginMap();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        ObjectProperties interfaces;
        argument.beginMapEntry();
        argument >> path >> interfaces;
        argument.endMapEntry();
        objects.insert(path.path(), interfaces);
    }
    argument.endMap();
    return objects;
}

QStringList NetworkManagerBus::pathsIn(const QVariant &argument)
{
    QStringList paths;
    // qdbus_cast accepts a list still in wire form as well as one already converted, and gives an
    // empty list for an absent property.
    for (const QDBusObjectPath &path : qdbus_cast<QList<QDBusObjectPath>>(argument))
        paths.append(path.path());
    return paths;
}

bool NetworkManagerBus::failed(const QDBusMessage &reply)
{
    // Counts an invalid message as a failure along with an error reply.
    return reply.type() != QDBusMessage::ReplyMessage;
}

void NetworkManagerBus::log(const QString &line)
{
    std::fprintf(stderr, "networkmanager: %s\n", line.toUtf8().constData());
}

void NetworkManagerBus::logFailure(const QString &what, const QDBusMessage &reply)
{
    // The three texts are filled in together, so a "%2" inside an error message stays as it is.
    log(QStringLiteral("%1 failed: %2 (%3)").arg(what, reply.errorMessage(), reply.errorName()));
}
