#include "Core/DriverChoice.h"

#include "Core/BuildSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>

namespace {
const QString simulated = QStringLiteral("sim");
const QString networkManager = QStringLiteral("networkmanager");
const QString pluginPrefix = QStringLiteral("libzorvi-driver-");
const QString pluginSuffix = QStringLiteral(".so");
} // namespace

QString DriverChoice::fileNameOf(const QString &name)
{
    return pluginPrefix + name + pluginSuffix;
}

QString DriverChoice::pluginName(const QString &libraryPath)
{
    const QString fileName = QFileInfo(libraryPath).fileName();
    if (!fileName.startsWith(pluginPrefix) || !fileName.endsWith(pluginSuffix))
        return QString();
    return fileName.sliced(pluginPrefix.size(), fileName.size() - pluginPrefix.size() - pluginSuffix.size());
}

bool DriverChoice::isSimulated(const QString &libraryPath)
{
    return pluginName(libraryPath) == simulated;
}

bool DriverChoice::isNetworkManager(const QString &libraryPath)
{
    return pluginName(libraryPath) == networkManager;
}

bool DriverChoice::networkManagerAnswers()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    return bus.isConnected() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.NetworkManager"));
}

QStringList DriverChoice::defaultPluginDirectories()
{
    const QDir binary(QCoreApplication::applicationDirPath());
    return {binary.filePath(QStringLiteral("drivers")),
            QDir::cleanPath(binary.filePath(QString::fromUtf8(BuildSettings::driverDirectoryFromBinary)))};
}

std::optional<QString> DriverChoice::libraryPath(const QString &name, const QStringList &pluginDirectories,
                                                 QString &error)
{
    if (name.contains(u'/'))
        return QFileInfo(name).absoluteFilePath();
    const auto find = [&](const QString &plugin) -> std::optional<QString> {
        for (const QString &directory : pluginDirectories) {
            const QString path = QDir(directory).filePath(fileNameOf(plugin));
            if (QFileInfo::exists(path))
                return QDir::cleanPath(path);
        }
        return std::nullopt;
    };
    if (name.isEmpty()) {
        if (const auto path = find(networkManager); path && networkManagerAnswers())
            return path;
        if (const auto path = find(simulated))
            return path;
        error = QStringLiteral("No wireless driver plugin found in %1.").arg(pluginDirectories.join(u", "));
        return std::nullopt;
    }
    if (name != simulated && name != networkManager && name != u"wpasupplicant") {
        error =
            QStringLiteral("Unknown driver '%1': use 'sim', 'networkmanager', 'wpasupplicant' or the path "
                           "of a driver plugin.")
                .arg(name);
        return std::nullopt;
    }
    if (const auto path = find(name))
        return path;
    error = QStringLiteral("The %1 driver plugin is not installed (looked in %2).")
                .arg(name, pluginDirectories.join(u", "));
    return std::nullopt;
}
