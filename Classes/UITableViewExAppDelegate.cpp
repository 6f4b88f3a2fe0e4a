#include "Classes/UITableViewExAppDelegate.h"

#include "Platform/AssertionStop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString databaseFileName = QStringLiteral("zorvi2010.sqlite");
const QString seedDatabaseResource = QStringLiteral(":/zorvi2010.sqlite");
} // namespace

UITableViewExAppDelegate::UITableViewExAppDelegate(const PlatformServices &platform) : m_platform(platform) {}

void UITableViewExAppDelegate::applicationDidFinishLaunching()
{
    getSetupDataFromDB();
    setConnectionStatus(QStringLiteral("NO"));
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
