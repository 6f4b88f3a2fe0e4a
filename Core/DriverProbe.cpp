/*
 * Finds out over the system bus whether NetworkManager, iwd or wpa_supplicant has a Wi-Fi device
 * to offer. Each probe first lets absence() rule out a missing bus or a service that is not
 * running, then asks the service for its devices or interfaces with blocking calls. The result is
 * a flag and one localized line for the user. The probes share no state beyond the bus connection.
 */
#include "Core/DriverProbe.h"

#include "Platform/LocalizedStringTable.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>

namespace {

// Bounds one call, not a whole probe: the NetworkManager probe makes a call for each device it
// looks at, and their waits add up.
constexpr int callTimeoutMilliseconds = 2000;
// The value NetworkManager's DeviceType property has for a Wi-Fi device.
constexpr uint networkManagerWifiDevice = 2;

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

struct Service
{
    // The name owned on the bus, used to address calls; the label is what the user reads.
    QString name;
    QString label;
};

QDBusMessage ask(const Service &service, const QString &path, const QString &interface, const QString &method,
                 const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service.name, path, interface, method);
    message.setArguments(arguments);
    // Blocks the calling thread. An error or a time-out comes back as a message too, so callers
    // pass the reply to failed() before relying on its contents.
    return QDBusConnection::systemBus().call(message, QDBus::Block, callTimeoutMilliseconds);
}

bool failed(const QDBusMessage &reply)
{
    return reply.type() != QDBusMessage::ReplyMessage;
}

QVariantMap mapIn(const QVariant &value)
{
    // A map nested in a reply arrives still marshalled as a QDBusArgument, which toMap() would
    // turn into an empty map; it has to be demarshalled by the cast. A missing value ends as an
    // empty map.
    return value.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(value) : value.toMap();
}

// Why the service gave no answer worth having, when it gave none at all.
std::optional<DriverProbe::Answer> absence(const Service &service, const QStringList &installedFiles)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // Must come first: without a connection, interface() is null and the checks below would
    // dereference it.
    if (!bus.isConnected())
        return DriverProbe::Answer{false, localizedString("driverNoBusKey"),
                                   DriverProbe::Answer::Absence::NoBus};
    // No value means the service is on the bus and the probe may go on. Stopping here otherwise
    // also matters because a method call to an activatable name could make the bus start the
    // service.
    if (bus.interface()->isServiceRegistered(service.name))
        return std::nullopt;
    // Either sign is enough: a name the bus can activate, or one of the given files on disk. A
    // service with its program present but no activation entry is thus Stopped, not NotInstalled.
    const bool installed = bus.interface()->activatableServiceNames().value().contains(service.name) ||
                           std::any_of(installedFiles.cbegin(), installedFiles.cend(),
                                       [](const QString &file) { return QFileInfo::exists(file); });
    return DriverProbe::Answer{
        false, localizedString(installed ? "driverStoppedKey" : "driverNotRunningKey").arg(service.label),
        installed ? DriverProbe::Answer::Absence::Stopped : DriverProbe::Answer::Absence::NotInstalled};
}

// For a service that is on the bus but answered with an error or not in time. Absence keeps its
// default None, which sets this apart from a service that is not there.
DriverProbe::Answer refused(const Service &service, const QDBusMessage &reply)
{
    // The three texts go in with one arg() call, so a "%1" inside the service's own error message
    // is not taken for a placeholder.
    return {false,
            localizedString("driverRefusedKey").arg(service.label, reply.errorMessage(), reply.errorName())};
}

} // namespace

DriverProbe::Answer DriverProbe::networkManager()
{
    const Service service{QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("NetworkManager")};
    if (const std::optional<Answer> missing =
            absence(service, {QStringLiteral("/usr/sbin/NetworkManager"),
                              QStringLiteral("/lib/systemd/system/NetworkManager.service")}))
        return *missing;
    const QDBusMessage reply = ask(service, QStringLiteral("/org/freedesktop/NetworkManager"), service.name,
                                   QStringLiteral("GetDevices"));
    if (failed(reply))
        return refused(service, reply);
    // Wi-Fi devices seen but not managed, kept so that the final line can tell "no Wi-Fi device"
    // from "Wi-Fi left to something else".
    QStringList unmanaged;
    for (const QDBusObjectPath &device : qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0))) {
        const QDBusMessage properties =
            ask(service, device.path(), propertiesInterface, QStringLiteral("GetAll"),
                {QStringLiteral("org.freedesktop.NetworkManager.Device")});
        const QVariantMap values = mapIn(properties.arguments().value(0));
        // A device that gives no properties, for instance because it was unplugged after
        // GetDevices, is passed over and does not fail the probe.
        if (failed(properties) ||
            values.value(QStringLiteral("DeviceType")).toUInt() != networkManagerWifiDevice)
            continue;
        const QString name = values.value(QStringLiteral("Interface")).toString();
        // A reply without the property counts as managed. The first managed device settles the
        // answer, so with wlan0 unmanaged and wlan1 managed only wlan1 is named.
        if (values.value(QStringLiteral("Managed"), true).toBool())
            return {true, localizedString("driverNetworkManagerManagesKey").arg(name)};
        unmanaged.append(name);
    }
    return {false, unmanaged.isEmpty()
                       ? localizedString("driverNetworkManagerNoWifiKey")
                       : localizedString("driverNetworkManagerUnmanagedKey").arg(unmanaged.join(u", "))};
}

DriverProbe::Answer DriverProbe::iwd()
{
    const Service service{QStringLiteral("net.connman.iwd"), QStringLiteral("iwd")};
    if (const std::optional<Answer> missing = absence(service, {QStringLiteral("/usr/libexec/iwd")}))
        return *missing;
    const QDBusMessage reply =
        ask(service, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
            QStringLiteral("GetManagedObjects"));
    if (failed(reply))
        return refused(service, reply);
    using Interfaces = QMap<QString, QVariantMap>;
    // One call returns the whole tree: object path, then interface name, then that interface's
    // properties. No further call is needed for the device name.
    const auto objects = qdbus_cast<QMap<QDBusObjectPath, Interfaces>>(reply.arguments().value(0));
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        // iwd offers this interface on a device only while it is in station mode, so an adapter
        // acting as an access point does not count.
        if (!object->contains(QStringLiteral("net.connman.iwd.Station")))
            continue;
        // The name belongs to the Device interface on the same object; were that absent, the line
        // would have an empty name but the answer would stay usable.
        const QString name =
            object->value(QStringLiteral("net.connman.iwd.Device")).value(QStringLiteral("Name")).toString();
        return {true, localizedString("driverIwdOnKey").arg(name)};
    }
    return {false, localizedString("driverIwdNoStationKey")};
}

DriverProbe::Answer DriverProbe::wpaSupplicant()
{
    const Service service{QStringLiteral("fi.w1.wpa_supplicant1"), QStringLiteral("wpa_supplicant")};
    if (const std::optional<Answer> missing = absence(service, {QStringLiteral("/usr/sbin/wpa_supplicant")}))
        return *missing;
    const QDBusMessage reply = ask(service, QStringLiteral("/fi/w1/wpa_supplicant1"), propertiesInterface,
                                   QStringLiteral("Get"), {service.name, QStringLiteral("Interfaces")});
    if (failed(reply))
        return refused(service, reply);
    // Properties.Get wraps its result in a variant, which has to be opened before the list of
    // paths can be cast.
    const auto interfaces =
        qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0).value<QDBusVariant>().variant());
    // wpa_supplicant can run without controlling any interface, and then it has nothing to offer.
    if (interfaces.isEmpty())
        return {false, localizedString("driverSupplicantNoInterfaceKey")};
    // Only the first interface is named. This call merely supplies text: if it fails, the name is
    // empty and the answer is still usable.
    const QDBusMessage name =
        ask(service, interfaces.first().path(), propertiesInterface, QStringLiteral("Get"),
            {QStringLiteral("fi.w1.wpa_supplicant1.Interface"), QStringLiteral("Ifname")});
    return {true, localizedString("driverSupplicantOnKey")
                      .arg(name.arguments().value(0).value<QDBusVariant>().variant().toString())};
}
