#include "Core/DriverChoice.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>

namespace {
const QString simulated = QStringLiteral("sim");
const QString networkManager = QStringLiteral("networkmanager");
} // namespace

QString DriverChoice::fileNameOf(const QString &name)
{
    return QStringLiteral("libzorvi-driver-%1.so").arg(name);
}

bool DriverChoice::isSimulated(const QString &libraryPath)
{
    return QFileInfo(libraryPath).fileName() == fileNameOf(simulated);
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
            binary.filePath(QStringLiteral("../lib/zorvi/drivers"))};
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
    if (name != simulated && name != networkManager) {
        error =
            QStringLiteral("Unknown driver '%1': use 'sim', 'networkmanager' or the path of a driver plugin.")
                .arg(name);
        return std::nullopt;
    }
    if (const auto path = find(name))
        return path;
    error = QStringLiteral("The %1 driver plugin is not installed (looked in %2).")
                .arg(name, pluginDirectories.join(u", "));
    return std::nullopt;
}
