#include "Classes/UITableViewExAppDelegate.h"

#include "Core/BuildSettings.h"
#include "Core/ConnectionAlerts.h"
#include "Core/WirelessDriver.h"
#include "Platform/ApplicationExit.h"
#include "Platform/AssertionStop.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/RunLoop.h"
#include "Platform/SoundPlayer.h"
#include "Platform/SystemLog.h"
#include "Platform/UrlOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>

namespace {
const QString databaseFileName = QStringLiteral("zorvi2010.sqlite");
const QString seedDatabaseResource = QStringLiteral(":/zorvi2010.sqlite");
} // namespace

UITableViewExAppDelegate::UITableViewExAppDelegate(const PlatformServices &platform) : m_platform(platform) {}

void UITableViewExAppDelegate::applicationDidFinishLaunching()
{
    getSetupDataFromDB();
    setConnectionStatus(QStringLiteral("NO"));
    setZorviList(scanNetwork());
    m_platform.runLoop.after(1.0, [this] { AutoConnectNetwork(); });
}

QString UITableViewExAppDelegate::getDBPath() const
{
    return QDir(m_platform.documentsDirectory).filePath(databaseFileName);
}

void UITableViewExAppDelegate::copyDatabaseIfNeeded()
{
    const QString path = getDBPath();
    if (QFileInfo::exists(path))
        return;
    // Written beside the target and renamed into place, so a failed copy never leaves a
    // half-written file that would be taken for the database from then on. The copy is
    // readable by its owner alone, whatever the resource's own mode.
    QFile seed(seedDatabaseResource);
    QFile copy(path + QStringLiteral(".part"));
    const auto writeCopy = [&] {
        if (!seed.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = seed.readAll();
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        return copy.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly) &&
               copy.setPermissions(ownerOnly) && copy.write(bytes) == bytes.size() && copy.flush();
    };
    const bool copied = writeCopy();
    copy.close();
    if (!copied || !copy.rename(path)) {
        // The description names the file, so a reader knows which folder to look at.
        const QString error = seed.error() != QFileDevice::NoError
                                  ? seed.fileName() + QStringLiteral(": ") + seed.errorString()
                                  : copy.fileName() + QStringLiteral(": ") + copy.errorString();
        copy.remove();
        AssertionStop::stop(QStringLiteral("Failed to create file: '%1'.").arg(error));
    }
}

QList<KnownNetworkEntry> UITableViewExAppDelegate::getKnownNetworksListFromDB()
{
    return savedNetworks().knownEntries();
}

QList<ListedNetworkEntry> UITableViewExAppDelegate::getIgnoreNetworksListFromDB()
{
    return savedNetworks().ignoredEntries();
}

void UITableViewExAppDelegate::addToKnownList(const QString &mac, const QString &ssid,
                                              const QString &security, const std::optional<QString> &password)
{
    savedNetworks().replaceKnown(mac, ssid, security, password, std::nullopt);
}

void UITableViewExAppDelegate::getSetupDataFromDB()
{
    copyDatabaseIfNeeded();
    setSetupTabData(SetupData::getInitialDataToDisplay(getDBPath()));
}

namespace {

// Kept by the display settings, each of which counts only when it is 1.
bool isDisplayed(const SetupData &settings, bool adHoc, const QString &security)
{
    if (adHoc)
        return settings.display_ad_hoc() == 1;
    return security == u"OPEN" ? settings.display_open_network() == 1
                               : settings.display_secure_network() == 1;
}

} // namespace

QList<SingleNetwork> UITableViewExAppDelegate::scanNetwork()
{
    QList<SingleNetwork> result;
    WirelessDriver driver(m_platform.driverLibrary);
    const std::optional<QJsonArray> list = driver.scan();
    // Indexed once, so that matching stays linear in the size of the scan. Only the MAC texts
    // are read: a scan needs no pass phrase.
    SavedNetworks saved = savedNetworks();
    const QSet<QString> knownMacs = saved.knownMacs();
    const QSet<QString> ignoredMacs = saved.ignoredMacs();
    const SetupData settings = currentSettings();
    if (list) {
        result.reserve(list->size());
        for (const QJsonValue &value : *list) {
            const QJsonObject dictionary = value.toObject();
            const QString security = SingleNetwork::securityWordOf(dictionary);
            const QString bssid = dictionary.value(QLatin1String("BSSID")).toString();
            const int apMode = dictionary.value(QLatin1String("AP_MODE")).toInt();
            const QString mac = bssid.toUpper();
            if (ignoredMacs.contains(mac) || !isDisplayed(settings, apMode == 1, security))
                continue;
            const bool known = knownMacs.contains(mac);
            const bool open = security == u"OPEN";
            const int type = known ? (open ? 1 : 0) : (open ? 2 : 3);
            const SingleNetwork &network =
                result.emplace_back(SingleNetwork::nameOf(dictionary), bssid, security,
                                    dictionary.value(QLatin1String("RSSI")).toInt(),
                                    dictionary.value(QLatin1String("CHANNEL")).toInt(), apMode,
                                    dictionary.value(QLatin1String("NOISE")).toInt(), type);
            SystemLog::write(u"known " % network.printable());
        }
    }
    // By kind, then strongest first; records equal in both keep the driver's order.
    std::stable_sort(result.begin(), result.end(), [](const SingleNetwork &a, const SingleNetwork &b) {
        return a.network_type_flg() != b.network_type_flg() ? a.network_type_flg() < b.network_type_flg()
                                                            : a.RSSI() > b.RSSI();
    });
    return result;
}

void UITableViewExAppDelegate::AutoConnectNetwork()
{
    // A timer that fires while a join is still under way waits for its next turn.
    if (WirelessDriver::associationInProgress())
        return;
    if (m_progressAlert)
        m_progressAlert->dismiss(0);
    const SetupData settings = currentSettings();
    if (settings.autoConnectOn()) {
        if (ConnectionReachability())
            return;
        setConnectedSSID(QString());
        setConnectionStatus(QStringLiteral("NO"));
    }
    if (!settings.autoConnectOn() || m_connectionStatus != u"NO")
        return;

    WirelessDriver driver(m_platform.driverLibrary);
    const std::optional<QJsonArray> list = driver.scan();
    SavedNetworks saved = savedNetworks();
    const QList<KnownNetworkEntry> known = saved.knownEntries();
    const QSet<QString> ignoredMacs = saved.ignoredMacs();
    QHash<QString, qsizetype> firstKnown;
    for (qsizetype index = known.size() - 1; index >= 0; --index)
        firstKnown.insert(known[index].mac, index);
    const int threshold = settings.autoConnectThreshold();
    if (!list)
        return;

    const auto join = [this](const QString &name) {
        createProgressionAlert(name + localizedString("autoConnectPopupMsgKey"), true);
        setConnectedSSIDtmp(name);
        m_outcomePending = true;
        m_platform.runLoop.after(4.0, [this] { messageDisplay(); });
    };
    for (const QJsonValue &value : *list) {
        const QJsonObject network = value.toObject();
        const QString mac = network.value(QLatin1String("BSSID")).toString().toUpper();
        const auto entry = firstKnown.constFind(mac);
        if (SingleNetwork::securityWordOf(network) == u"OPEN" || ignoredMacs.contains(mac) ||
            entry == firstKnown.constEnd() || network.value(QLatin1String("RSSI")).toInt() < threshold ||
            settings.display_secure_network() != 1 || network.value(QLatin1String("AP_MODE")).toInt() == 1 ||
            !network.contains(QLatin1String("SSID_STR")))
            continue;
        if (driver.associate(network, saved.passphraseOf(known[*entry])) == 0) {
            join(network.value(QLatin1String("SSID_STR")).toString());
            return;
        }
    }
    for (const QJsonValue &value : *list) {
        const QJsonObject network = value.toObject();
        const QString bssid = network.value(QLatin1String("BSSID")).toString();
        if (SingleNetwork::securityWordOf(network) != u"OPEN" || ignoredMacs.contains(bssid.toUpper()) ||
            network.value(QLatin1String("RSSI")).toInt() < threshold ||
            settings.display_open_network() != 1 || network.value(QLatin1String("AP_MODE")).toInt() == 1)
            continue;
        if (driver.associate(network, std::nullopt) == 0) {
            const QString name = network.value(QLatin1String("SSID_STR")).toString();
            join(name);
            addToKnownList(bssid.toUpper(), name, QStringLiteral("OPEN"), std::nullopt);
            return;
        }
    }
}

void UITableViewExAppDelegate::createProgressionAlert(const QString &text, bool withActivity)
{
    AlertRequest request = ConnectionAlerts::progress(text);
    if (!withActivity)
        request.activityIndicator.reset();
    setActivityView(request.activityIndicator);
    // The receiver has nothing to do: a progress alert has no buttons.
    setProgressAlert(m_platform.alerts.show(request, [](int) {}));
}

void UITableViewExAppDelegate::messageDisplay()
{
    m_outcomePending = false;
    const bool reachable = ConnectionReachability();
    if (m_progressAlert)
        m_progressAlert->dismiss(0);
    setActivityView(std::nullopt);
    setProgressAlert(nullptr);

    // Success writes the status first, failure the name first.
    if (reachable) {
        setConnectionStatus(QStringLiteral("YES"));
        setConnectedSSID(m_connectedSSIDtmp);
    } else {
        setConnectedSSID(QString());
        setConnectionStatus(QStringLiteral("NO"));
    }
    setProgressAlert(m_platform.alerts.show(
        ConnectionAlerts::outcome(reachable ? "connectSuccessMsgKey" : "internetAccessErrorMsgKey",
                                  "OkButtonKey"),
        [](int) {}));
    if (!reachable)
        return;
    const SetupData settings = currentSettings();
    playAlert(settings.auto_connect_sound());
    switch (settings.action_after_connection()) {
    case 1:
        m_platform.urlOpener.open(QUrl(QString::fromUtf8(BuildSettings::afterConnectionUrl)));
        break;
    case 2:
        m_platform.urlOpener.open(QUrl(QStringLiteral("mailto:")));
        break;
    case 3:
        m_platform.applicationExit.exitApplication();
        break;
    default:
        break;
    }
}

bool UITableViewExAppDelegate::ConnectionReachability()
{
    m_wifiReach = m_platform.reachability.localWiFi();
    const bool linkPasses = m_wifiReach->currentStatus() == ReachabilityMonitor::ReachableViaWiFi;
    m_hostReach = m_platform.reachability.host(QUrl(QString::fromUtf8(BuildSettings::probeUrl)).host());
    const bool hostPasses = m_hostReach->currentStatus() == ReachabilityMonitor::ReachableViaWiFi;
    return linkPasses && hostPasses;
}

void UITableViewExAppDelegate::playAlert(int sound)
{
    if (sound <= 0)
        return;
    const QString fileName = QStringLiteral("alert%1.wav").arg(sound);
    for (const QString &directory : m_platform.resourceDirectories) {
        const QString path = QDir(directory).filePath(fileName);
        if (QFileInfo::exists(path)) {
            m_platform.sounds.play(path);
            return;
        }
    }
}

SavedNetworks UITableViewExAppDelegate::savedNetworks()
{
    return SavedNetworks(getDBPath(), m_platform.credentialStore);
}

SetupData UITableViewExAppDelegate::currentSettings() const
{
    if (!m_setupTabData || m_setupTabData->isEmpty())
        return SetupData();
    return m_setupTabData->constFirst();
}
