#include "IwdRadio.h"

#include "NetlinkScanCache.h"
#include "PassphraseAgent.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QTimer>

namespace {

// The real daemon scanned in under a second and joined in eight.
constexpr std::chrono::seconds scanLimit{15};
constexpr std::chrono::seconds joinLimit{30};
constexpr std::chrono::milliseconds pollInterval{50};

// iwd's signals and the agent's requests reach us through the event loop of the thread that
// joins; that thread may be a caller's own, with a window on it, whose input must wait.
constexpr QEventLoop::ProcessEventsFlags waitingEvents = QEventLoop::ExcludeUserInputEvents;

const QString errorPrefix = QStringLiteral("net.connman.iwd.");
const QString cancelledByUs = QStringLiteral("org.example.Zorvi.Cancelled");
const QString noReply = QStringLiteral("org.freedesktop.DBus.Error.NoReply");

// Roaming is connected too, on its way to another access point of the network.
bool isConnected(const QString &state)
{
    return state == u"connected" || state == u"roaming";
}

QString textOf(const QVariantMap &properties, const char *name)
{
    return properties.value(QLatin1String(name)).toString();
}

QStringList pathsIn(const QVariant &value)
{
    QStringList paths;
    for (const QDBusObjectPath &path : qdbus_cast<QList<QDBusObjectPath>>(value))
        paths.append(path.path());
    return paths;
}

// The first argument of a reply of structures, each read by `read`.
template <typename Read> void forEachStructure(const QDBusMessage &reply, Read read)
{
    const QDBusArgument argument = reply.arguments().value(0).value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        argument.beginStructure();
        read(argument);
        argument.endStructure();
    }
    argument.endArray();
}

// The name of iwd's error without its prefix; empty for another's.
QString reasonOf(const QDBusMessage &reply)
{
    const QString error = reply.errorName();
    return error.startsWith(errorPrefix) ? error.mid(errorPrefix.size()) : QString();
}

// type: iwd's, of the network joined.
JoinResult codeFor(const QDBusMessage &reply, const PassphraseAgent &agent, const QString &name,
                   const QString &type)
{
    if (!IwdBus::failed(reply))
        return JoinResult::Joined;
    const QString error = reply.errorName();
    const QString reason = reasonOf(reply);
    if (error == cancelledByUs)
        return JoinResult::Failed;
    if (agent.askedWithoutPassphrase()) {
        IwdBus::log(QStringLiteral("iwd needs a pass phrase for %1").arg(name));
        return JoinResult::Refused;
    }
    if (reason == u"Failed" && agent.answered()) {
        IwdBus::log(QStringLiteral("iwd could not join %1 with the pass phrase given").arg(name));
        return JoinResult::Refused;
    }
    if (reason == u"InvalidFormat") {
        IwdBus::log(QStringLiteral("iwd refused the pass phrase's form: WPA takes 8 to 63 printable "
                                   "characters"));
        return JoinResult::Refused;
    }
    if (reason == u"Timeout" || error == noReply) {
        IwdBus::log(QStringLiteral("%1 did not answer iwd in time").arg(name));
        return JoinResult::TimedOut;
    }
    if (reason == u"NotSupported") {
        // iwd lists WEP networks, and refuses them at once.
        IwdBus::log(type == u"wep"
                        ? QStringLiteral("iwd cannot join %1: iwd has no WEP").arg(name)
                        : QStringLiteral("iwd cannot join %1: it does not support its security (%2)")
                              .arg(name, type));
        return JoinResult::NotSupported;
    }
    if (reason == u"NotFound" || error == u"org.freedesktop.DBus.Error.UnknownObject" ||
        error == u"org.freedesktop.DBus.Error.UnknownMethod") {
        IwdBus::log(QStringLiteral("iwd no longer finds %1").arg(name));
        return JoinResult::NotInScan;
    }
    if (reason == u"NoAgent")
        IwdBus::log(QStringLiteral("iwd needs a pass phrase for %1 and had no agent to ask").arg(name));
    else if (reason == u"Aborted")
        IwdBus::log(QStringLiteral("iwd abandoned the join of %1 (another join or a disconnect came first)")
                        .arg(name));
    else if (reason == u"InProgress")
        IwdBus::log(QStringLiteral("iwd is already joining %1").arg(name));
    else if (reason == u"NotHidden")
        IwdBus::log(QStringLiteral("iwd lists %1 as a network that is not hidden").arg(name));
    else if (reason == u"ServiceSetOverlap")
        IwdBus::log(QStringLiteral("More than one hidden network answers to %1, each secured differently: "
                                   "iwd will not choose")
                        .arg(name));
    else
        IwdBus::logFailure(QStringLiteral("Joining %1").arg(name), reply);
    return JoinResult::Failed;
}

} // namespace

IwdRadio::IwdRadio(std::unique_ptr<KernelScanCache> kernel) : m_kernel(std::move(kernel)) {}

IwdRadio::IwdRadio() : IwdRadio(std::make_unique<NetlinkScanCache>()) {}

void IwdRadio::bind(const QString &interfaceName)
{
    const QString wanted =
        interfaceName != u"en0" ? interfaceName : qEnvironmentVariable("ZORVI_WIFI_INTERFACE");
    QDBusMessage failure;
    const std::optional<ManagedObjects> objects = m_bus.managedObjects(&failure);
    if (!objects) {
        m_lastError = QStringLiteral("iwd does not answer on the system bus: %1 (%2)")
                          .arg(failure.errorMessage(), failure.errorName());
        return;
    }
    QStringList poweredOff;
    QStringList otherModes;
    for (auto object = objects->cbegin(); object != objects->cend(); ++object) {
        const QVariantMap device = object->value(IwdBus::deviceInterface);
        const QString name = textOf(device, "Name");
        if (!object->contains(IwdBus::deviceInterface) || (!wanted.isEmpty() && name != wanted))
            continue;
        if (!device.value(QStringLiteral("Powered")).toBool())
            poweredOff.append(name);
        else if (!object->contains(IwdBus::stationInterface))
            otherModes.append(QStringLiteral("%1: %2").arg(name, textOf(device, "Mode")));
        else if (m_stationPath.isEmpty())
            std::tie(m_stationPath, m_interfaceName) = std::pair(object.key().path(), name);
    }
    if (!m_stationPath.isEmpty())
        return;
    if (!poweredOff.isEmpty())
        m_lastError = QStringLiteral("The Wi-Fi device %1 is turned off in iwd (iwctl device %1 set-property "
                                     "Powered on turns it on)")
                          .arg(poweredOff.first());
    else if (!otherModes.isEmpty())
        m_lastError =
            QStringLiteral("iwd has no Wi-Fi device in station mode (%1)").arg(otherModes.join(u", "));
    else
        m_lastError = wanted.isEmpty() ? QStringLiteral("iwd has no Wi-Fi device")
                                       : QStringLiteral("iwd has no Wi-Fi device %1").arg(wanted);
}

std::optional<QString> IwdRadio::lastError() const
{
    return m_lastError;
}

void IwdRadio::freshScan() const
{
    const QDeadlineTimer deadline(scanLimit);
    // iwd answers once the scan has started, which may be after its own scans before it.
    const QDBusMessage reply =
        m_bus.call(m_stationPath, IwdBus::stationInterface, QStringLiteral("Scan"), {}, scanLimit);
    // A scan of ours or another program's under way is waited for as ours: iwd 2.3 says
    // InProgress, its documentation Busy.
    const QString reason = reasonOf(reply);
    if (IwdBus::failed(reply) && reason != u"InProgress" && reason != u"Busy") {
        IwdBus::logFailure(QStringLiteral("Asking for a scan"), reply);
        return;
    }
    while (m_bus.property(m_stationPath, IwdBus::stationInterface, QStringLiteral("Scanning"))
               .value_or(false)
               .toBool()) {
        if (deadline.hasExpired()) {
            IwdBus::log(
                QStringLiteral("The scan did not end in %1 s; listing what iwd has").arg(scanLimit.count()));
            return;
        }
        QThread::msleep(static_cast<unsigned long>(pollInterval.count()));
    }
}

std::optional<QList<IwdNetwork>> IwdRadio::networks(const ManagedObjects &objects) const
{
    const QDBusMessage reply =
        m_bus.call(m_stationPath, IwdBus::stationInterface, QStringLiteral("GetOrderedNetworks"));
    if (IwdBus::failed(reply)) {
        IwdBus::logFailure(QStringLiteral("Listing the networks"), reply);
        return std::nullopt;
    }
    QList<IwdNetwork> found;
    forEachStructure(reply, [&](const QDBusArgument &argument) {
        QDBusObjectPath path;
        qint16 signal = 0;
        argument >> path >> signal;
        const QVariantMap properties = objects.value(path).value(IwdBus::networkInterface);
        IwdNetwork network{path.path(), textOf(properties, "Name"), textOf(properties, "Type"), signal, {}};
        for (const QString &set : pathsIn(properties.value(QStringLiteral("ExtendedServiceSet")))) {
            const QString address = textOf(
                objects.value(QDBusObjectPath(set)).value(IwdBus::basicServiceSetInterface), "Address");
            if (!address.isEmpty())
                network.addresses.append(address);
        }
        found.append(network);
    });
    return found;
}

QList<HiddenAccessPoint> IwdRadio::hiddenAccessPoints() const
{
    const QDBusMessage reply =
        m_bus.call(m_stationPath, IwdBus::stationInterface, QStringLiteral("GetHiddenAccessPoints"));
    QList<HiddenAccessPoint> found;
    if (IwdBus::failed(reply)) {
        IwdBus::logFailure(QStringLiteral("Listing the hidden access points"), reply);
        return found;
    }
    forEachStructure(reply, [&](const QDBusArgument &argument) {
        HiddenAccessPoint accessPoint;
        qint16 signal = 0;
        argument >> accessPoint.address >> signal >> accessPoint.type;
        accessPoint.signal = signal;
        found.append(accessPoint);
    });
    return found;
}

std::optional<QList<IwdNetwork>> IwdRadio::listedNetworks() const
{
    QDBusMessage failure;
    const std::optional<ManagedObjects> objects = m_bus.managedObjects(&failure);
    if (!objects)
        IwdBus::logFailure(QStringLiteral("Reading iwd's objects"), failure);
    return objects ? networks(*objects) : std::nullopt;
}

std::optional<QByteArray> IwdRadio::scan()
{
    if (m_stationPath.isEmpty())
        return std::nullopt;
    const auto scanning = [this] { freshScan(); };
    std::optional<QList<KernelAccessPoint>> kernel =
        m_kernel->accessPointsFoundDuring(m_interfaceName, scanning);
    std::optional<QList<IwdNetwork>> listed = listedNetworks();
    QList<HiddenAccessPoint> hidden = hiddenAccessPoints();
    if (kernel && listed) {
        QStringList unheard;
        for (const IwdNetwork &network : *listed) {
            if (NetworkRecords::addressesOf(network, *kernel).isEmpty())
                unheard.append(network.name);
        }
        for (const HiddenAccessPoint &accessPoint : hidden) {
            if (!NetworkRecords::inKernel(accessPoint.address, *kernel))
                unheard.append(QStringLiteral("the hidden access point %1").arg(accessPoint.address));
        }
        // Each band of iwd's scan drops from the kernel's cache what the band before found: a
        // reading that came late, or a scan of another's that had begun before ours listened,
        // lost those. A hidden access point answers no probe, and a short look at its channel
        // may miss its beacon, while iwd keeps it from a scan before. A scan of ours heard from
        // its start finds them again.
        if (!unheard.isEmpty()) {
            IwdBus::log(
                QStringLiteral("The kernel's scan results, when read, had nothing of %1; scanning once "
                               "more")
                    .arg(unheard.join(u", ")));
            if (const std::optional<QList<KernelAccessPoint>> again =
                    m_kernel->accessPointsFoundDuring(m_interfaceName, scanning))
                NetlinkScanCache::gather(*kernel, *again);
            listed = listedNetworks();
            hidden = hiddenAccessPoints();
        }
    }
    if (!listed) {
        m_lastError = QStringLiteral("iwd did not list the networks of %1").arg(m_interfaceName);
        return std::nullopt;
    }
    return QJsonDocument(NetworkRecords::build(*listed, hidden, kernel.value_or(QList<KernelAccessPoint>())))
        .toJson(QJsonDocument::Compact);
}

std::optional<QString> IwdRadio::networkFor(const ManagedObjects &objects, const QJsonObject &wanted) const
{
    const QString name = wanted.value(QLatin1String("SSID_STR")).toString();
    const auto onStation = [&](const QVariantMap &network) {
        return textOf(network, "Name") == name &&
               network.value(QStringLiteral("Device")).value<QDBusObjectPath>().path() == m_stationPath;
    };
    const QDBusObjectPath scanned(wanted.value(NetworkRecords::networkKey).toString());
    if (onStation(objects.value(scanned).value(IwdBus::networkInterface)))
        return scanned.path();
    // The same network under a path iwd made anew, after it lost and found it again.
    const QString type = wanted.value(NetworkRecords::typeKey).toString();
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        const QVariantMap network = object->value(IwdBus::networkInterface);
        if (onStation(network) && (type.isEmpty() || textOf(network, "Type") == type))
            return object.key().path();
    }
    return std::nullopt;
}

QSet<QString> IwdRadio::knownNetworksNamed(const QString &name) const
{
    QSet<QString> known;
    const ManagedObjects objects = m_bus.managedObjects().value_or(ManagedObjects());
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        if (textOf(object->value(IwdBus::knownNetworkInterface), "Name") == name)
            known.insert(object.key().path());
    }
    return known;
}

QDBusMessage IwdRadio::waitFor(const QDBusMessage &call)
{
    QDBusPendingCall pending =
        m_bus.connection().asyncCall(call, static_cast<int>(std::chrono::milliseconds(joinLimit).count()));
    QEventLoop loop;
    QDBusPendingCallWatcher watcher(pending);
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_cancelRequested)
            loop.quit();
    });
    poll.start(pollInterval);
    if (!pending.isFinished() && !m_cancelRequested)
        loop.exec(waitingEvents);
    if (pending.isFinished())
        return pending.reply();
    // iwd would carry on with a join that nobody waits for any more.
    m_bus.connection().asyncCall(
        m_bus.message(m_stationPath, IwdBus::stationInterface, QStringLiteral("Disconnect")));
    return call.createErrorReply(cancelledByUs, QStringLiteral("The join was cancelled"));
}

IwdRadio::Settled IwdRadio::settle(const QDeadlineTimer &deadline) const
{
    // iwd answers the join once the key exchange is over, and stays connecting while its own
    // address configuration (DHCP) runs: with no DHCP answer it stays so, and keeps asking.
    for (;;) {
        const QString state = m_bus.property(m_stationPath, IwdBus::stationInterface, QStringLiteral("State"))
                                  .value_or(QString())
                                  .toString();
        if (isConnected(state))
            return Settled::Connected;
        if (state != u"connecting" || m_cancelRequested)
            return Settled::Dropped;
        if (deadline.hasExpired())
            return Settled::WithoutAddress;
        QThread::msleep(static_cast<unsigned long>(pollInterval.count()));
    }
}

JoinResult IwdRadio::join(const QJsonObject &wanted, const std::optional<QString> &passphrase)
{
    m_passphraseUse = PassphraseUse::Tried;
    if (m_stationPath.isEmpty())
        return JoinResult::Failed;
    const auto name = wanted.constFind(QLatin1String("SSID_STR"));
    if (name == wanted.constEnd()) {
        IwdBus::log(QStringLiteral("A hidden network cannot be joined without its name"));
        return JoinResult::NotInRange;
    }
    const std::optional<ManagedObjects> objects = m_bus.managedObjects();
    if (!objects) {
        IwdBus::log(QStringLiteral("iwd does not answer on the system bus"));
        return JoinResult::Failed;
    }
    const QString ssid = name->toString();
    const std::optional<QString> network = networkFor(*objects, wanted);
    if (!network && hiddenAccessPoints().isEmpty()) {
        IwdBus::log(QStringLiteral("iwd no longer finds %1").arg(ssid));
        return JoinResult::NotInScan;
    }
    const QSet<QString> knownBefore = knownNetworksNamed(ssid);
    const QDeadlineTimer deadline(joinLimit);
    const QDBusMessage call =
        network ? m_bus.message(*network, IwdBus::networkInterface, QStringLiteral("Connect"))
                : m_bus.message(m_stationPath, IwdBus::stationInterface,
                                QStringLiteral("ConnectHiddenNetwork"), {ssid});
    JoinResult code;
    for (bool retried = false;; retried = true) {
        PassphraseAgent agent(m_bus, network.value_or(QString()), ssid, passphrase);
        const QDBusMessage reply = waitFor(call);
        // iwd joins a network it knows with the key it keeps, asking nobody; once that key fails
        // in the handshake, it asks on the next join, which then gets the key given.
        if (!retried && passphrase && !knownBefore.isEmpty() && !agent.answered() &&
            reasonOf(reply) == u"Failed" && !m_cancelRequested && !deadline.hasExpired()) {
            IwdBus::log(QStringLiteral("The key iwd keeps for %1 failed; trying the one given").arg(ssid));
            continue;
        }
        code = codeFor(reply, agent, ssid, wanted.value(NetworkRecords::typeKey).toString());
        // iwd offers no way to try another pass phrase while its own works but forgetting its
        // own, which would lose a working one to a wrong one: the person is told which one joined.
        if (code == JoinResult::Joined && passphrase && !agent.answered()) {
            IwdBus::log(QStringLiteral("iwd joined %1 with the pass phrase it keeps; the one given was not "
                                       "tried")
                            .arg(ssid));
            m_passphraseUse = PassphraseUse::NotTried;
        }
        break;
    }
    if (code == JoinResult::Joined) {
        switch (settle(deadline)) {
        case Settled::Connected:
            break;
        case Settled::WithoutAddress:
            // Joined, as a driver of the radio itself would say: the internet check tells the rest.
            IwdBus::log(
                QStringLiteral("iwd joined %1, and DHCP has not given it an address (iwd keeps asking)")
                    .arg(ssid));
            break;
        case Settled::Dropped:
            IwdBus::log(
                QStringLiteral("iwd answered the join of %1, and the station did not connect").arg(ssid));
            code = JoinResult::Failed;
            break;
        }
    }
    if (code != JoinResult::Joined) {
        // A pass phrase that did not work must not be remembered for the next join.
        for (const QString &known : knownNetworksNamed(ssid) - knownBefore) {
            const QDBusMessage forgot =
                m_bus.call(known, IwdBus::knownNetworkInterface, QStringLiteral("Forget"));
            if (IwdBus::failed(forgot))
                IwdBus::logFailure(QStringLiteral("Forgetting the network iwd kept after the failed join"),
                                   forgot);
        }
    }
    return code;
}

JoinResult IwdRadio::associate(const QByteArray &network, const char *passphrase)
{
    const std::optional<QString> key =
        passphrase ? std::optional<QString>(QString::fromUtf8(passphrase)) : std::nullopt;
    const JoinResult result = join(QJsonDocument::fromJson(network).object(), key);
    // Cleared when the join ends rather than when it starts, so that a cancel arriving just
    // before the join begins still stops it.
    m_cancelRequested = false;
    return result;
}

void IwdRadio::cancel()
{
    m_cancelRequested = true;
}

std::optional<QByteArray> IwdRadio::currentNetwork() const
{
    if (m_stationPath.isEmpty())
        return std::nullopt;
    const std::optional<ManagedObjects> objects = m_bus.managedObjects();
    const QVariantMap station = objects.value_or(ManagedObjects())
                                    .value(QDBusObjectPath(m_stationPath))
                                    .value(IwdBus::stationInterface);
    const QString path = station.value(QStringLiteral("ConnectedNetwork")).value<QDBusObjectPath>().path();
    const QString state = textOf(station, "State");
    if (path.isEmpty() || (!isConnected(state) && state != u"connecting"))
        return std::nullopt;
    const QList<KernelAccessPoint> kernel =
        m_kernel->accessPointsOn(m_interfaceName).value_or(QList<KernelAccessPoint>());
    const auto associated = std::find_if(kernel.cbegin(), kernel.cend(),
                                         [](const KernelAccessPoint &entry) { return entry.associated; });
    // Still connecting with the link up is a station that waits for its address, which a
    // network without DHCP never gives: it is on that network all the same.
    if (!isConnected(state) && associated == kernel.cend())
        return std::nullopt;
    for (IwdNetwork network : networks(*objects).value_or(QList<IwdNetwork>())) {
        if (network.path != path)
            continue;
        // The access point the station is on, where iwd or the kernel says which it is.
        const QString on = textOf(
            objects->value(station.value(QStringLiteral("ConnectedAccessPoint")).value<QDBusObjectPath>())
                .value(IwdBus::basicServiceSetInterface),
            "Address");
        if (!on.isEmpty())
            network.addresses = {on};
        else if (associated != kernel.cend())
            network.addresses = {associated->address};
        const QJsonArray records = NetworkRecords::build({network}, {}, kernel);
        return QJsonDocument(records.first().toObject()).toJson(QJsonDocument::Compact);
    }
    return std::nullopt;
}

int IwdRadio::disconnect() const
{
    if (m_stationPath.isEmpty())
        return static_cast<int>(JoinResult::Failed);
    const QDBusMessage reply =
        m_bus.call(m_stationPath, IwdBus::stationInterface, QStringLiteral("Disconnect"));
    // A station connected to nothing is already where the caller wants it.
    if (IwdBus::failed(reply) && reasonOf(reply) != u"NotConnected") {
        IwdBus::logFailure(QStringLiteral("Disconnecting the station"), reply);
        return static_cast<int>(JoinResult::Failed);
    }
    return 0;
}
