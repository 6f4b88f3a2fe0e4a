#pragma once

#include "Core/DriverProbe.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Which driver plugin Zorvi talks to: the one asked for, else the first wireless service that
// answers with a device it drives (NetworkManager, then iwd, then wpa_supplicant) and whose
// plugin is installed, else the simulated radio.
class DriverChoice
{
public:
    // One service asked, by the name of its plugin, with what it answered.
    struct Tried
    {
        QString plugin;
        DriverProbe::Answer answer;
    };

    struct Choice
    {
        QString libraryPath;
        // Which driver is in use and why, as one line: "wpa_supplicant on wlan0", "Simulated radio:
        // no wireless service answered".
        QString reason;
        // Every service asked, in the order of asking; none when a driver was named.
        QList<Tried> tried;
    };

    // name: a plugin's name ("sim", "networkmanager", "wpasupplicant"...), a path to a plugin, or
    // empty to choose by itself. No value, and a one-line reason in `error`, when the plugin
    // cannot be found.
    static std::optional<Choice> choose(const QString &name, const QStringList &pluginDirectories,
                                        QString &error);

    // Every service asked at once, each on a thread of its own, in the order they are preferred.
    static QList<Tried> askAll();

    // drivers/ beside the binary (the build tree), then the plugin directory of the installation
    // the binary belongs to.
    static QStringList defaultPluginDirectories();

    static bool isSimulated(const QString &libraryPath);
    // NAME of a plugin file named libzorvi-driver-NAME.so; empty for any other file.
    static QString pluginName(const QString &libraryPath);

private:
    static QString fileNameOf(const QString &name);
    static std::optional<QString> find(const QString &plugin, const QStringList &pluginDirectories);
};
