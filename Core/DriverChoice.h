#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Which driver plugin Zorvi talks to: the one asked for, else NetworkManager's when it is
// installed and NetworkManager answers on the system bus, else the simulated radio.
class DriverChoice
{
public:
    // name: "sim", "networkmanager", a path to a plugin, or empty to choose by itself.
    // No value, and a one-line reason in `error`, when the plugin cannot be found.
    static std::optional<QString> libraryPath(const QString &name, const QStringList &pluginDirectories,
                                              QString &error);

    // drivers/ beside the binary (the build tree), then the plugin directory of the installation
    // the binary belongs to.
    static QStringList defaultPluginDirectories();

    static bool isSimulated(const QString &libraryPath);
    static bool isNetworkManager(const QString &libraryPath);
    // NAME of a plugin file named libzorvi-driver-NAME.so; empty for any other file.
    static QString pluginName(const QString &libraryPath);

private:
    static QString fileNameOf(const QString &name);
    static bool networkManagerAnswers();
};
