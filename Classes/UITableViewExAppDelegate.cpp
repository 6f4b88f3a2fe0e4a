#include "Classes/UITableViewExAppDelegate.h"

#include "Core/WirelessDriver.h"
#include "Platform/AssertionStop.h"
#include "Platform/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        const QString error = seed.error() != QFileDevice::NoError ? seed.errorString() : copy.errorString();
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
