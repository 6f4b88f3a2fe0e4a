#include "NetworkManagerRadio.h"

#include "AccessPointRecord.h"
#include "ActivationWatch.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

namespace {

constexpr uint wifiDeviceType = 2;
// NMDeviceState: the least of a device that NetworkManager manages and can use.
constexpr uint deviceDisconnected = 30;
constexpr uint devicePreparing = 40;
// From here on the device is on the network, while it gets its addresses and once it has them.
constexpr uint deviceConfiguringAddresses = 70;
constexpr uint deviceActivated = 100;
constexpr uint deviceDeactivating = 110;
constexpr std::chrono::seconds joinLimit{30};
// NetworkManager takes a second or two from the start of an activation to the key exchange.
constexpr std::chrono::seconds settleLimit{8};
constexpr std::chrono::milliseconds settlePoll{200};

const QString deviceNotActive = QStringLiteral("org.freedesktop.NetworkManager.Device.NotActive");
const QString noSecrets = QStringLiteral("org.freedesktop.NetworkManager.Settings.NoSecrets");

// Streams the nested map into a QDBusArgument by hand. QtDBus can marshal a custom map type held
// in a QVariant only once that type is registered, so the map is written out here before it goes
// into a message.
QVariant asArgument(const ConnectionSettings &settings)
{
    // Opened for writing: the map is marshalled as a{sa{sv}}, the form NetworkManager's settings
    // calls take.
    QDBusArgument argument;
    argument << settings;
    return QVariant::fromValue(argument);
}

// A property that is absent or no number reads as 0. Missing security flags thus count as no flags
// set, and a missing State stays below deviceDisconnected.
uint numberIn(const QVariantMap &properties, const char *name)
{
    return properties.value(QLatin1String(name)).toUInt();
}

// Joining, before the key exchange is through, or leaving: a state about to change by itself.
bool settling(uint deviceState)
{
    return (deviceState >= devicePreparing && deviceState < deviceConfiguringAddresses) ||
           deviceState == deviceDeactivating;
}

} // namespace

void NetworkManagerRadio::bind(const QString &interfaceName)
{
    const QString wanted =
        interfaceName != u"en0" ? interfaceName : qEnvironmentVariable("ZORVI_WIFI_INTERFACE");
    if (!readObjects())
        return;
    const QVariantMap manager =
        propertiesOf(NetworkManagerBus::managerPath, NetworkManagerBus::managerInterface);
    if (!manager.value(QStringLiteral("WirelessHardwareEnabled"), true).toBool()) {
        m_lastError = QStringLiteral("Wi-Fi is turned off by the computer's hardware switch");
        return;
    }
    if (!manager.value(QStringLiteral("WirelessEnabled"), true).toBool()) {
        m_lastError =
            QStringLiteral("Wi-Fi is turned off in NetworkManager (nmcli radio wifi on turns it on)");
        return;
    }
    QStringList wifiDevices;
    std::optional<std::pair<QString, QString>> connected;
    std::optional<std::pair<QString, QString>> ready;
    for (const QString &path : NetworkManagerBus::pathsIn(manager.value(QStringLiteral("Devices")))) {
        const QVariantMap properties = propertiesOf(path, NetworkManagerBus::deviceInterface);
        const QString name = properties.value(QStringLiteral("Interface")).toString();
        if (numberIn(properties, "DeviceType") != wifiDeviceType || (!wanted.isEmpty() && name != wanted))
            continue;
        wifiDevices.append(name);
        const QString active =
            properties.value(QStringLiteral("ActiveConnection")).value<QDBusObjectPath>().path();
        if (!connected && !active.isEmpty() && active != u"/")
            connected = {path, name};
        if (!ready && numberIn(properties, "State") >= deviceDisconnected)
            ready = {path, name};
    }
    if (const std::optional<std::pair<QString, QString>> chosen = connected ? connected : ready) {
        std::tie(m_devicePath, m_interfaceName) = *chosen;
        return;
    }
    if (wifiDevices.isEmpty())
        m_lastError = wanted.isEmpty() ? QStringLiteral("NetworkManager has no Wi-Fi device")
                                       : QStringLiteral("NetworkManager has no Wi-Fi device %1").arg(wanted);
    else
        m_lastError = QStringLiteral("NetworkManager manages no Wi-Fi device ready for use (%1: unmanaged or "
                                     "unavailable)")
                          .arg(wifiDevices.join(u", "));
}

std::optional<QString> NetworkManagerRadio::lastError() const
{
    return m_lastError;
}

bool NetworkManagerRadio::readObjects()
{
    // Everything an operation reads, from one call rather than one for each access point.
    const QDBusMessage reply =
        m_bus.call(NetworkManagerBus::objectManagerPath, NetworkManagerBus::objectManagerInterface,
                   QStringLiteral("GetManagedObjects"));
    if (NetworkManagerBus::failed(reply)) {
        m_lastError = QStringLiteral("NetworkManager does not answer on the system bus: %1 (%2)")
                          .arg(reply.errorMessage(), reply.errorName());
        return false;
    }
    m_objects = NetworkManagerBus::objectsIn(reply);
    if (!m_objects.value(NetworkManagerBus::managerPath).contains(NetworkManagerBus::managerInterface)) {
        m_lastError = QStringLiteral("NetworkManager's object list (GetManagedObjects on %1) leaves out %2")
                          .arg(NetworkManagerBus::objectManagerPath, NetworkManagerBus::managerPath);
        return false;
    }
    m_objectsCurrent = true;
    return true;
}

bool NetworkManagerRadio::objectsNow()
{
    if (m_devicePath.isEmpty())
        return false;
    if (!m_objectsCurrent && !readObjects()) {
        NetworkManagerBus::log(*m_lastError);
        return false;
    }
    return true;
}

QVariantMap NetworkManagerRadio::propertiesOf(const QString &path, const QString &interface) const
{
    return m_objects.value(path).value(interface);
}

QList<NetworkManagerRadio::AccessPoint> NetworkManagerRadio::accessPoints() const
{
    QList<AccessPoint> found;
    const QVariant paths = propertiesOf(m_devicePath, NetworkManagerBus::wirelessInterface)
                               .value(QStringLiteral("AccessPoints"));
    for (const QString &path : NetworkManagerBus::pathsIn(paths)) {
        // An access point can go between two signals of NetworkManager's, its object first.
        const auto object = m_objects.constFind(path);
        if (object != m_objects.constEnd() && object->contains(NetworkManagerBus::accessPointInterface))
            found.append({path, object->value(NetworkManagerBus::accessPointInterface)});
    }
    return found;
}

std::optional<QByteArray> NetworkManagerRadio::scan()
{
    if (!objectsNow())
        return std::nullopt;
    // Not waited for: the window scans on its main thread, and NetworkManager takes seconds.
    m_bus.send(m_devicePath, NetworkManagerBus::wirelessInterface, QStringLiteral("RequestScan"),
               {QVariantMap()});
    QByteArray list("[");
    for (const AccessPoint &accessPoint : accessPoints()) {
        if (list.size() > 1)
            list.append(',');
        AccessPointRecord::appendJson(list, accessPoint.properties);
    }
    return list.append(']');
}

std::optional<NetworkManagerRadio::AccessPoint>
NetworkManagerRadio::accessPointFor(const QJsonObject &network) const
{
    const QList<AccessPoint> found = accessPoints();
    const QString bssid = network.value(QLatin1String("BSSID")).toString();
    for (const AccessPoint &accessPoint : found) {
        if (!bssid.isEmpty() && accessPoint.properties.value(QStringLiteral("HwAddress"))
                                        .toString()
                                        .compare(bssid, Qt::CaseInsensitive) == 0)
            return accessPoint;
    }
    // The same network through another of its access points, when the one scanned has gone.
    const auto name = network.constFind(QLatin1String("SSID_STR"));
    for (const AccessPoint &accessPoint : found) {
        const QByteArray ssid = accessPoint.properties.value(QStringLiteral("Ssid")).toByteArray();
        if (name != network.constEnd() && !ssid.isEmpty() &&
            AccessPointRecord::nameOf(ssid) == name->toString())
            return accessPoint;
    }
    return std::nullopt;
}

// Gives the first saved profile that fits both the name and the bound interface. Its settings come
// without the key, because GetSettings leaves secrets out; withKey() fetches that separately.
std::optional<NetworkManagerRadio::Profile> NetworkManagerRadio::profileFor(const QByteArray &ssid) const
{
    const QDBusMessage reply =
        m_bus.call(NetworkManagerBus::settingsPath, NetworkManagerBus::settingsInterface,
                   QStringLiteral("ListConnections"));
    const QStringList paths = NetworkManagerBus::pathsIn(reply.arguments().value(0));
    // The loop below relies on one reply for each path, in the same order: settings[index] belongs
    // to paths[index].
    const QList<QDBusMessage> settings =
        m_bus.callEach(paths, NetworkManagerBus::connectionInterface, QStringLiteral("GetSettings"));
    for (qsizetype index = 0; index < paths.size(); ++index) {
        // A profile that cannot be read is passed over and the search goes on with the next.
        if (NetworkManagerBus::failed(settings[index]))
            continue;
        Profile profile{paths[index], qdbus_cast<ConnectionSettings>(settings[index].arguments().value(0))};
        if (WirelessProfile::isFor(profile.settings, ssid, m_interfaceName))
            return profile;
    }
    return std::nullopt;
}

std::optional<ConnectionSettings> NetworkManagerRadio::withKey(const Profile &profile) const
{
    const QDBusMessage reply = m_bus.call(profile.path, NetworkManagerBus::connectionInterface,
                                          QStringLiteral("GetSecrets"), {WirelessProfile::wirelessSecurity});
    // A profile that holds no key has nothing to lose.
    if (reply.errorName() == noSecrets)
        return profile.settings;
    if (NetworkManagerBus::failed(reply)) {
        NetworkManagerBus::logFailure(QStringLiteral("Reading the profile's key"), reply);
        return std::nullopt;
    }
    ConnectionSettings settings = profile.settings;
    const ConnectionSettings secrets = qdbus_cast<ConnectionSettings>(reply.arguments().value(0));
    for (auto section = secrets.cbegin(); section != secrets.cend(); ++section)
        settings[section.key()].insert(section.value());
    return settings;
}

JoinResult NetworkManagerRadio::activate(const std::optional<QDBusMessage> &reply, int activeConnectionIndex,
                                         ActivationWatch &watch, ActivationWatch::Key key) const
{
    // Not answered within the join's budget, or the join was cancelled meanwhile.
    if (!reply)
        return m_cancelRequested ? JoinResult::Failed : JoinResult::TimedOut;
    if (NetworkManagerBus::failed(*reply)) {
        NetworkManagerBus::logFailure(QStringLiteral("Activating the connection"), *reply);
        return codeForRefusal(*reply);
    }
    return watch.outcome(reply->arguments().value(activeConnectionIndex).value<QDBusObjectPath>().path(),
                         key);
}

JoinResult NetworkManagerRadio::codeForRefusal(const QDBusMessage &reply)
{
    // The manager's and the settings' own names for it: polkit said no, or nobody could say yes.
    return reply.errorName().endsWith(u".PermissionDenied") ? JoinResult::NotPermitted : JoinResult::Failed;
}

JoinResult NetworkManagerRadio::join(const QJsonObject &network, const std::optional<QString> &passphrase)
{
    if (!objectsNow())
        return JoinResult::Failed;
    // Asking NetworkManager may itself take long (an administrator's password asked for by
    // polkit): the whole join shares one budget, as the user waits for it as a whole.
    const QDeadlineTimer budget(joinLimit);
    const std::optional<AccessPoint> accessPoint = accessPointFor(network);
    // A name alone is a hidden network's, which NetworkManager looks for by that name: its access
    // point shows none. Secured, it takes a WPA pass phrase, the key of nearly every such network.
    const auto name = network.constFind(QLatin1String("SSID_STR"));
    const bool byName =
        !accessPoint && !network.contains(QLatin1String("BSSID")) && name != network.constEnd();
    const QByteArray ssid = accessPoint ? accessPoint->properties.value(QStringLiteral("Ssid")).toByteArray()
                            : byName    ? name->toString().toUtf8()
                                        : QByteArray();
    // A hidden network picked from the list cannot be joined without its name.
    if (ssid.isEmpty())
        return JoinResult::NotInRange;
    const QVariantMap properties = accessPoint ? accessPoint->properties : QVariantMap();
    const WirelessProfile::Security security =
        byName ? (passphrase ? WirelessProfile::Security::WpaPersonal : WirelessProfile::Security::Open)
               : WirelessProfile::securityOf(numberIn(properties, "Flags"), numberIn(properties, "WpaFlags"),
                                             numberIn(properties, "RsnFlags"));
    const bool keyed = WirelessProfile::takesKey(security);
    // NetworkManager would refuse the profile, and say only that a property is invalid.
    if (keyed && passphrase && !WirelessProfile::acceptsKey(security, *passphrase)) {
        NetworkManagerBus::log(QStringLiteral("The pass phrase has a length NetworkManager refuses for "
                                              "this network"));
        return JoinResult::Refused;
    }
    const QDBusObjectPath device(m_devicePath);
    // "/": NetworkManager finds the access point by the profile's name.
    const QDBusObjectPath accessPointPath(accessPoint ? accessPoint->path : QStringLiteral("/"));
    ActivationWatch watch(m_bus, m_devicePath, accessPointPath.path(), m_cancelRequested, budget);

    if (const std::optional<Profile> profile = profileFor(ssid)) {
        // What the profile goes back to should the join fail: none while its key is unchanged.
        std::optional<ConnectionSettings> original;
        const bool keyKept = WirelessProfile::keepsKey(profile->settings, security);
        // An enterprise profile signs in with what it holds; a pass phrase typed for it is not a key.
        ConnectionSettings changed = profile->settings;
        if (keyed && passphrase) {
            // A key NetworkManager keeps itself that cannot be read back could not be put back
            // either: the profile is then joined with the key it has.
            original = keyKept ? withKey(*profile) : profile->settings;
            if (original)
                WirelessProfile::setKey(changed, security, *passphrase);
        }
        // Without it, NetworkManager would look for the network among the names on the air alone.
        if (byName && !WirelessProfile::isHidden(changed)) {
            WirelessProfile::setHidden(changed);
            // The key it keeps stays: an update without one leaves it.
            original = original.value_or(profile->settings);
        }
        if (original) {
            // In NetworkManager's memory alone until the join has worked: its files keep the old
            // key whatever becomes of the join, or of this process, meanwhile.
            const QDBusMessage updated = m_bus.call(profile->path, NetworkManagerBus::connectionInterface,
                                                    QStringLiteral("UpdateUnsaved"), {asArgument(changed)});
            if (NetworkManagerBus::failed(updated)) {
                NetworkManagerBus::logFailure(QStringLiteral("Changing the profile for the join"), updated);
                return codeForRefusal(updated);
            }
        }
        const JoinResult code = activate(
            watch.ask(NetworkManagerBus::managerPath, NetworkManagerBus::managerInterface,
                      QStringLiteral("ActivateConnection"),
                      {QVariant::fromValue(QDBusObjectPath(profile->path)), QVariant::fromValue(device),
                       QVariant::fromValue(accessPointPath)}),
            0, watch, original || keyKept ? ActivationWatch::Key::Held : ActivationWatch::Key::Missing);
        if (original) {
            const QDBusMessage settled =
                code == JoinResult::Joined ? m_bus.call(profile->path, NetworkManagerBus::connectionInterface,
                                                        QStringLiteral("Save"))
                                           : m_bus.call(profile->path, NetworkManagerBus::connectionInterface,
                                                        QStringLiteral("Update"), {asArgument(*original)});
            if (NetworkManagerBus::failed(settled))
                NetworkManagerBus::logFailure(QStringLiteral("Keeping the profile's key"), settled);
        }
        return code;
    }

    if (security == WirelessProfile::Security::Enterprise) {
        NetworkManagerBus::log(
            QStringLiteral("A network with enterprise authentication needs a profile of its "
                           "own in NetworkManager before it can be joined"));
        return JoinResult::NeedsProfile;
    }
    if (keyed && !passphrase)
        return JoinResult::Refused;
    const bool adHoc = numberIn(properties, "Mode") == 1;
    ConnectionSettings settings =
        WirelessProfile::forNetwork(ssid, adHoc, security, passphrase.value_or(QString()));
    if (byName)
        WirelessProfile::setHidden(settings);
    const std::optional<QDBusMessage> reply =
        watch.ask(NetworkManagerBus::managerPath, NetworkManagerBus::managerInterface,
                  QStringLiteral("AddAndActivateConnection"),
                  {asArgument(settings), QVariant::fromValue(device), QVariant::fromValue(accessPointPath)});
    const JoinResult code = activate(reply, 1, watch, ActivationWatch::Key::Held);
    // A failed attempt leaves no profile behind.
    if (code != JoinResult::Joined && reply && !NetworkManagerBus::failed(*reply))
        m_bus.call(reply->arguments().value(0).value<QDBusObjectPath>().path(),
                   NetworkManagerBus::connectionInterface, QStringLiteral("Delete"));
    return code;
}

JoinResult NetworkManagerRadio::associate(const QByteArray &network, const char *passphrase)
{
    const QJsonObject wanted = QJsonDocument::fromJson(network).object();
    // An empty one is what an automatic join hands over for a known network whose pass phrase
    // Zorvi no longer has: the key NetworkManager keeps is then the one to use.
    const std::optional<QString> key =
        passphrase && *passphrase ? std::optional<QString>(QString::fromUtf8(passphrase)) : std::nullopt;
    const JoinResult result = join(wanted, key);
    // The device, its access points and profiles have changed with the join.
    m_objectsCurrent = false;
    // Cleared when the join ends rather than when it starts, so that a cancel arriving just
    // before the join begins still stops it.
    m_cancelRequested = false;
    return result;
}

// Sends nothing itself; the joining thread sees the flag through its watch.
void NetworkManagerRadio::cancel()
{
    m_cancelRequested = true;
}

std::optional<QByteArray> NetworkManagerRadio::currentNetwork()
{
    if (!objectsNow())
        return std::nullopt;
    // Asked while NetworkManager joins by itself (a saved profile again after a failed join), the
    // answer is where that join gets to, not the moment before it.
    uint state = numberIn(propertiesOf(m_devicePath, NetworkManagerBus::deviceInterface), "State");
    if (settling(state)) {
        const QDeadlineTimer limit(settleLimit);
        while (settling(state) && !limit.hasExpired()) {
            QThread::msleep(static_cast<unsigned long>(settlePoll.count()));
            state = m_bus.property(m_devicePath, NetworkManagerBus::deviceInterface, QStringLiteral("State"))
                        .value_or(QVariant())
                        .toUInt();
        }
        if (!readObjects()) {
            NetworkManagerBus::log(*m_lastError);
            return std::nullopt;
        }
        state = numberIn(propertiesOf(m_devicePath, NetworkManagerBus::deviceInterface), "State");
    }
    // NetworkManager names the access point from the start of an activation on, and keeps
    // naming it while the device retries: the device is on it only from the key exchange on,
    // as a network without a DHCP answer is while NetworkManager waits for one.
    if (state < deviceConfiguringAddresses || state > deviceActivated)
        return std::nullopt;
    const QString path = propertiesOf(m_devicePath, NetworkManagerBus::wirelessInterface)
                             .value(QStringLiteral("ActiveAccessPoint"))
                             .value<QDBusObjectPath>()
                             .path();
    const auto object = m_objects.constFind(path);
    if (object == m_objects.constEnd() || !object->contains(NetworkManagerBus::accessPointInterface))
        return std::nullopt;
    QByteArray record;
    AccessPointRecord::appendJson(record, object->value(NetworkManagerBus::accessPointInterface));
    return record;
}

// The result is an int: 0 for success, otherwise the number of JoinResult::Failed.
int NetworkManagerRadio::disconnect() const
{
    if (m_devicePath.isEmpty())
        return static_cast<int>(JoinResult::Failed);
    const QDBusMessage reply =
        m_bus.call(m_devicePath, NetworkManagerBus::deviceInterface, QStringLiteral("Disconnect"));
    // A device that is joined to nothing is already where the caller wants it.
    if (NetworkManagerBus::failed(reply) && reply.errorName() != deviceNotActive) {
        NetworkManagerBus::logFailure(QStringLiteral("Disconnecting the device"), reply);
        return static_cast<int>(JoinResult::Failed);
    }
    return 0;
}
