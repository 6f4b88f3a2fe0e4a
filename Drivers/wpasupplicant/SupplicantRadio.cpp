#include "SupplicantRadio.h"

#include "BssRecord.h"
#include "InterfaceWatch.h"

#include <QDBusObjectPath>
#include <QJsonArray>
#include <QJsonDocument>

#include <array>

namespace {

constexpr std::chrono::seconds scanLimit{15};
constexpr std::chrono::seconds joinLimit{30};

const QString interfaceUnknown = QStringLiteral("fi.w1.wpa_supplicant1.InterfaceUnknown");
const QString invalidArguments = QStringLiteral("fi.w1.wpa_supplicant1.InvalidArgs");
const QString notConnected = QStringLiteral("fi.w1.wpa_supplicant1.NotConnected");
const QString noObject = QStringLiteral("/");
const std::array passphraseSecurities{NetworkBlock::Security::Personal, NetworkBlock::Security::PersonalOrSae,
                                      NetworkBlock::Security::Sae};

QString pathOf(const QDBusMessage &reply)
{
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

} // namespace

std::optional<QString> SupplicantRadio::interfaceNamed(const QString &name, bool addWhenMissing)
{
    const QDBusMessage found = m_bus.call(SupplicantBus::rootPath, SupplicantBus::rootInterface,
                                          QStringLiteral("GetInterface"), {name});
    if (!SupplicantBus::failed(found))
        return pathOf(found);
    if (found.errorName() != interfaceUnknown || !addWhenMissing) {
        m_lastError = found.errorName() == interfaceUnknown
                          ? QStringLiteral("wpa_supplicant does not manage the interface %1").arg(name)
                          : QStringLiteral("wpa_supplicant does not answer on the system bus: %1")
                                .arg(SupplicantBus::describe(found));
        return std::nullopt;
    }
    const QDBusMessage added =
        m_bus.call(SupplicantBus::rootPath, SupplicantBus::rootInterface, QStringLiteral("CreateInterface"),
                   {QVariantMap{{QStringLiteral("Ifname"), name}}});
    if (SupplicantBus::failed(added)) {
        m_lastError = QStringLiteral("wpa_supplicant cannot take the interface %1: %2")
                          .arg(name, SupplicantBus::describe(added));
        return std::nullopt;
    }
    return pathOf(added);
}

void SupplicantRadio::bind(const QString &interfaceName)
{
    const QString named = qEnvironmentVariable("ZORVI_WIFI_INTERFACE");
    if (interfaceName != u"en0") {
        if (const std::optional<QString> path = interfaceNamed(interfaceName, false))
            m_interfacePath = *path;
        return;
    }
    if (!named.isEmpty()) {
        if (const std::optional<QString> path = interfaceNamed(named, true))
            m_interfacePath = *path;
        return;
    }
    const QDBusMessage reply =
        m_bus.call(SupplicantBus::rootPath, SupplicantBus::propertiesInterface, QStringLiteral("Get"),
                   {SupplicantBus::rootInterface, QStringLiteral("Interfaces")});
    if (SupplicantBus::failed(reply)) {
        m_lastError = QStringLiteral("wpa_supplicant does not answer on the system bus: %1")
                          .arg(SupplicantBus::describe(reply));
        return;
    }
    const QStringList interfaces =
        SupplicantBus::pathsIn(reply.arguments().value(0).value<QDBusVariant>().variant());
    if (interfaces.isEmpty()) {
        m_lastError = QStringLiteral("wpa_supplicant manages no interface (ZORVI_WIFI_INTERFACE names one "
                                     "for it to take)");
        return;
    }
    m_interfacePath = interfaces.first();
}

std::optional<QString> SupplicantRadio::lastError() const
{
    return m_lastError;
}

std::optional<QList<SupplicantRadio::Bss>> SupplicantRadio::bssList() const
{
    const std::optional<QVariant> paths =
        m_bus.property(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("BSSs"));
    if (!paths)
        return std::nullopt;
    QList<Bss> found;
    for (const auto &[path, properties] :
         m_bus.propertiesOfEach(SupplicantBus::pathsIn(*paths), SupplicantBus::bssInterface))
        found.append({path, properties});
    return found;
}

std::optional<QByteArray> SupplicantRadio::scan()
{
    if (m_interfacePath.isEmpty())
        return std::nullopt;
    const std::atomic<bool> never = false;
    InterfaceWatch watch(m_bus, m_interfacePath, never);
    const QDBusMessage reply =
        m_bus.call(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("Scan"),
                   {QVariantMap{{QStringLiteral("Type"), QStringLiteral("active")}}});
    // Refused while a scan of its own runs: its end brings the fresh list all the same.
    const bool scanning =
        !SupplicantBus::failed(reply) ||
        m_bus.property(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("Scanning"))
            .value_or(false)
            .toBool();
    if (!scanning)
        SupplicantBus::log(QStringLiteral("Scanning is not possible now, so the list is the last scan's: %1")
                               .arg(SupplicantBus::describe(reply)));
    else if (!watch.waitForScanDone(scanLimit))
        SupplicantBus::log(QStringLiteral("The scan did not end within %1 s, so the list is the last scan's")
                               .arg(scanLimit.count()));
    const std::optional<QList<Bss>> found = bssList();
    if (!found) {
        m_lastError = QStringLiteral("wpa_supplicant does not list the networks it found");
        return std::nullopt;
    }
    QJsonArray list;
    for (const Bss &bss : *found)
        list.append(BssRecord::fromProperties(bss.properties));
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::optional<SupplicantRadio::Bss> SupplicantRadio::bssFor(const QJsonObject &network) const
{
    const QList<Bss> found = bssList().value_or(QList<Bss>());
    const QString bssid = network.value(QLatin1String("BSSID")).toString();
    for (const Bss &bss : found) {
        if (!bssid.isEmpty() && BssRecord::macOf(bss.properties.value(QStringLiteral("BSSID")).toByteArray())
                                        .compare(bssid, Qt::CaseInsensitive) == 0)
            return bss;
    }
    // The same network through another of its access points, when the one scanned has gone.
    const auto name = network.constFind(QLatin1String("SSID_STR"));
    for (const Bss &bss : found) {
        const QByteArray ssid = bss.properties.value(QStringLiteral("SSID")).toByteArray();
        if (name != network.constEnd() && !ssid.isEmpty() && BssRecord::nameOf(ssid) == name->toString())
            return bss;
    }
    return std::nullopt;
}

QList<SupplicantRadio::Block> SupplicantRadio::blocks() const
{
    const std::optional<QVariant> paths =
        m_bus.property(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("Networks"));
    QList<Block> found;
    for (const auto &[path, properties] : m_bus.propertiesOfEach(
             SupplicantBus::pathsIn(paths.value_or(QVariant())), SupplicantBus::networkInterface)) {
        const QVariant settings = properties.value(QStringLiteral("Properties"));
        found.append(
            {path, SupplicantBus::mapIn(settings), properties.value(QStringLiteral("Enabled")).toBool()});
    }
    return found;
}

void SupplicantRadio::removeBlock(const QString &path) const
{
    const QDBusMessage reply =
        m_bus.call(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("RemoveNetwork"),
                   {QVariant::fromValue(QDBusObjectPath(path))});
    if (SupplicantBus::failed(reply))
        SupplicantBus::logFailure(QStringLiteral("Removing the network block"), reply);
}

// SelectNetwork disables every other block; those enabled before are enabled again, for the
// daemon to come back to them as it would have.
void SupplicantRadio::putBackEnabled(const QList<Block> &before) const
{
    const QList<Block> now = blocks();
    for (const Block &block : before) {
        const auto same =
            std::find_if(now.cbegin(), now.cend(), [&](const Block &b) { return b.path == block.path; });
        if (block.enabled && same != now.cend() && !same->enabled)
            m_bus.setProperty(block.path, SupplicantBus::networkInterface, QStringLiteral("Enabled"), true);
    }
}

JoinResult SupplicantRadio::follow(const QString &networkPath, const QString &bssPath,
                                   NetworkBlock::Security security)
{
    InterfaceWatch watch(m_bus, m_interfacePath, m_cancelRequested);
    watch.noteStateBeforeSelecting();
    const QDBusMessage selected =
        m_bus.call(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("SelectNetwork"),
                   {QVariant::fromValue(QDBusObjectPath(networkPath))});
    if (SupplicantBus::failed(selected)) {
        SupplicantBus::logFailure(QStringLiteral("Selecting the network"), selected);
        return JoinResult::Failed;
    }
    // Where the access point offers SAE, wpa_supplicant takes it over a pre-shared key.
    const bool sae =
        security == NetworkBlock::Security::Sae || security == NetworkBlock::Security::PersonalOrSae;
    return watch.outcome(
        networkPath, bssPath,
        sae ? InterfaceWatch::Authentication::Sae : InterfaceWatch::Authentication::OpenSystem, joinLimit);
}

JoinResult SupplicantRadio::join(const QJsonObject &network, const std::optional<QString> &passphrase)
{
    if (m_interfacePath.isEmpty())
        return JoinResult::Failed;
    const std::optional<Bss> bss = bssFor(network);
    const QString name = network.value(QLatin1String("SSID_STR")).toString();
    // A name alone was typed for a hidden network: wpa_supplicant asks the air for it by that name,
    // and only the access point that answers shows it.
    const bool byName = !network.contains(QLatin1String("BSSID")) && !name.isEmpty();
    if (!bss && !byName)
        return JoinResult::NotInRange;
    QByteArray ssid = bss ? bss->properties.value(QStringLiteral("SSID")).toByteArray() : QByteArray();
    // A hidden network is joined by the name it was given, asked for by name as it is joined.
    const bool hidden = byName || ssid.count('\0') == ssid.size();
    if (hidden)
        ssid = name.toUtf8();
    if (ssid.isEmpty())
        return JoinResult::NotInRange;
    // Unseen, a network with a pass phrase is taken for one of WPA2 or WPA3, which one block
    // covers: wpa_supplicant uses whichever the access point offers.
    const bool keyTyped = passphrase && !passphrase->isEmpty();
    const NetworkBlock::Security security =
        bss ? NetworkBlock::securityOf(bss->properties)
            : (keyTyped ? NetworkBlock::Security::PersonalOrSae : NetworkBlock::Security::Open);
    const bool enterprise = security == NetworkBlock::Security::Enterprise;
    // No key is empty: an empty pass phrase is a caller without one, which the block may hold.
    const bool keyGiven = keyTyped && NetworkBlock::needsKey(security) && !enterprise;
    if (keyGiven && !NetworkBlock::acceptsKey(security, *passphrase)) {
        SupplicantBus::log(
            QStringLiteral("The pass phrase has a length wpa_supplicant refuses for this network"));
        return JoinResult::Refused;
    }

    const QList<Block> before = blocks();
    const auto existing = std::find_if(before.cbegin(), before.cend(), [&](const Block &block) {
        if (!hidden)
            return NetworkBlock::isFor(block.properties, ssid, security);
        // Joined by name, the network is whatever the block for its name says, or with a key, any
        // block of that name that a pass phrase serves, however it was joined before.
        if (!keyGiven)
            return NetworkBlock::ssidOf(block.properties.value(QStringLiteral("ssid")).toString()) == ssid;
        return std::any_of(passphraseSecurities.cbegin(), passphraseSecurities.cend(),
                           [&](NetworkBlock::Security personal) {
                               return NetworkBlock::isFor(block.properties, ssid, personal);
                           });
    });
    // A new key gets a block of its own: one that fails must not replace the key that worked.
    const bool reuse = existing != before.cend() && !keyGiven;
    if (!reuse && enterprise) {
        // A user name, a method and certificates: nothing a pass phrase alone can make.
        SupplicantBus::log(
            QStringLiteral("A network with enterprise authentication needs a network block of "
                           "its own in wpa_supplicant's configuration before it can be joined"));
        return JoinResult::Failed;
    }
    if (!reuse && NetworkBlock::needsKey(security) && !keyGiven)
        return JoinResult::Refused;
    QString path;
    if (reuse) {
        path = existing->path;
    } else {
        const QDBusMessage added =
            m_bus.call(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("AddNetwork"),
                       {NetworkBlock::settingsFor(
                           ssid, security, passphrase, hidden,
                           bss && bss->properties.value(QStringLiteral("Mode")).toString() == u"ad-hoc")});
        if (SupplicantBus::failed(added)) {
            // Without the arguments, which hold the key.
            SupplicantBus::log(QStringLiteral("Adding the network block failed: %1").arg(added.errorName()));
            return added.errorName() == invalidArguments ? JoinResult::Refused : JoinResult::Failed;
        }
        path = pathOf(added);
    }

    const JoinResult result = follow(path, bss ? bss->path : QString(), security);
    if (result != JoinResult::Joined) {
        // wpa_supplicant would go on trying the network it was asked for.
        if (reuse)
            m_bus.setProperty(path, SupplicantBus::networkInterface, QStringLiteral("Enabled"), false);
        else
            removeBlock(path);
    } else if (!reuse) {
        if (existing != before.cend())
            removeBlock(existing->path);
        // Refused unless the configuration allows it (update_config=1), which is the owner's choice.
        m_bus.call(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("SaveConfig"));
    }
    putBackEnabled(before);
    return result;
}

JoinResult SupplicantRadio::associate(const QByteArray &network, const char *passphrase)
{
    const QJsonObject wanted = QJsonDocument::fromJson(network).object();
    const std::optional<QString> key =
        passphrase ? std::optional<QString>(QString::fromUtf8(passphrase)) : std::nullopt;
    const JoinResult result = join(wanted, key);
    // Cleared when the join ends rather than when it starts, so that a cancel arriving just
    // before the join begins still stops it.
    m_cancelRequested = false;
    return result;
}

void SupplicantRadio::cancel()
{
    m_cancelRequested = true;
}

std::optional<QByteArray> SupplicantRadio::currentNetwork() const
{
    if (m_interfacePath.isEmpty())
        return std::nullopt;
    const std::optional<QVariant> state =
        m_bus.property(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("State"));
    const std::optional<QVariant> current =
        m_bus.property(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("CurrentBSS"));
    if (!state || !current) {
        SupplicantBus::log(QStringLiteral("Cannot read the interface's state"));
        return std::nullopt;
    }
    const QString path = current->value<QDBusObjectPath>().path();
    if (state->toString() != u"completed" || path.isEmpty() || path == noObject)
        return std::nullopt;
    const QList<std::pair<QString, QVariantMap>> answered =
        m_bus.propertiesOfEach({path}, SupplicantBus::bssInterface);
    if (answered.isEmpty())
        return std::nullopt;
    return QJsonDocument(BssRecord::fromProperties(answered.first().second)).toJson(QJsonDocument::Compact);
}

int SupplicantRadio::disconnect() const
{
    if (m_interfacePath.isEmpty())
        return static_cast<int>(JoinResult::Failed);
    const QDBusMessage reply =
        m_bus.call(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("Disconnect"));
    // Joined to nothing already, or trying again after a failure: where the caller wants it.
    if (SupplicantBus::failed(reply) && reply.errorName() != notConnected) {
        SupplicantBus::logFailure(QStringLiteral("Disconnecting the interface"), reply);
        return static_cast<int>(JoinResult::Failed);
    }
    return 0;
}
