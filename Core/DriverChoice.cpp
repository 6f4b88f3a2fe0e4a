/*
 * Turns a request for a driver into the path of a plugin file and a line saying why that one was
 * taken. There are three routes: a path is passed through, a known name is looked up in the plugin
 * directories, and an empty name has the services questioned. On the last route the answers are
 * walked in table order and the first usable one whose plugin file is found wins. The lines of
 * usable services without a plugin are kept, to explain a fall back to the simulated radio.
 * Nothing here loads the plugin.
 */
#include "Core/DriverChoice.h"

#include "Core/BuildSettings.h"
#include "Platform/LocalizedStringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <array>
#include <future>

namespace {

const QString simulated = QStringLiteral("sim");
const QString pluginPrefix = QStringLiteral("libzorvi-driver-");
const QString pluginSuffix = QStringLiteral(".so");

struct Candidate
{
    const char *plugin;
    DriverProbe::Answer (*ask)();
};

// In the order of preference: a service that manages the device ahead of one that serves it.
constexpr std::array<Candidate, 3> candidates{{
    {"networkmanager", &DriverProbe::networkManager},
    {"iwd", &DriverProbe::iwd},
    {"wpasupplicant", &DriverProbe::wpaSupplicant},
}};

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
    // For libzorvi-driver-iwd.so, 22 characters, this takes 22 - 16 - 3 = 3 characters from
    // position 16: "iwd". The length cannot go negative, as the prefix ends in a dash and the
    // suffix starts with a dot, so the two cannot overlap.
    return fileName.sliced(pluginPrefix.size(), fileName.size() - pluginPrefix.size() - pluginSuffix.size());
}

bool DriverChoice::isSimulated(const QString &libraryPath)
{
    return pluginName(libraryPath) == simulated;
}

QStringList DriverChoice::defaultPluginDirectories()
{
    const QDir binary(QCoreApplication::applicationDirPath());
    return {binary.filePath(QStringLiteral("drivers")),
            QDir::cleanPath(binary.filePath(QString::fromUtf8(BuildSettings::driverDirectoryFromBinary)))};
}

std::optional<QString> DriverChoice::find(const QString &plugin, const QStringList &pluginDirectories)
{
    // The first directory holding the file wins, so the caller's order decides between two copies
    // of the same plugin.
    for (const QString &directory : pluginDirectories) {
        const QString path = QDir(directory).filePath(fileNameOf(plugin));
        if (QFileInfo::exists(path))
            return QDir::cleanPath(path);
    }
    return std::nullopt;
}

QList<DriverChoice::Tried> DriverChoice::askAll()
{
    // A service that does not answer costs its bus time-out; asked side by side, they cost one.
    std::array<std::future<DriverProbe::Answer>, candidates.size()> answers;
    // The launch policy is needed: by default std::async may put a call off until get(), and the
    // time-outs would add up again.
    for (std::size_t index = 0; index < candidates.size(); ++index)
        answers[index] = std::async(std::launch::async, candidates[index].ask);
    QList<Tried> tried;
    // Collected by index, not by who finishes first, so the list keeps the order of preference
    // that the choice relies on.
    for (std::size_t index = 0; index < candidates.size(); ++index)
        tried.append({QString::fromLatin1(candidates[index].plugin), answers[index].get()});
    return tried;
}

std::optional<DriverChoice::Choice> DriverChoice::choose(const QString &name,
                                                         const QStringList &pluginDirectories, QString &error)
{
    // Only a slash marks a path: a plugin file in the working directory has to be given as ./NAME,
    // since a bare file name is looked up as a plugin name. Whether the file exists is not checked
    // here.
    if (name.contains(u'/'))
        return Choice{QFileInfo(name).absoluteFilePath(),
                      localizedString("driverAskedForKey").arg(QFileInfo(name).fileName()),
                      {}};
    if (!name.isEmpty()) {
        const bool known =
            name == simulated || std::any_of(candidates.cbegin(), candidates.cend(),
                                             [&](const Candidate &c) { return name == c.plugin; });
        if (!known) {
            QStringList names{simulated};
            for (const Candidate &candidate : candidates)
                names.append(QString::fromLatin1(candidate.plugin));
            // The join puts quotes only between the names, so the outer pair is added here: 'sim',
            // 'networkmanager', 'iwd', 'wpasupplicant'.
            error = localizedString("driverUnknownKey")
                        .arg(name, u'\'' + names.join(QStringLiteral("', '")) + u'\'');
            return std::nullopt;
        }
        if (const std::optional<QString> path = find(name, pluginDirectories))
            return Choice{*path,
                          name == simulated ? localizedString("driverSimulatedAskedForKey")
                                            : localizedString("driverAskedForKey").arg(name),
                          {}};
        error = localizedString("driverPluginMissingKey").arg(name, pluginDirectories.join(u", "));
        return std::nullopt;
    }

    const QList<Tried> tried = askAll();
    QStringList passedOver;
    for (const Tried &service : tried) {
        if (!service.answer.usable)
            continue;
        // A usable service without its plugin does not end the search. If NetworkManager answers
        // but its plugin is not installed, a usable iwd with a plugin is still taken.
        if (const std::optional<QString> path = find(service.plugin, pluginDirectories))
            return Choice{*path, service.answer.line, tried};
        passedOver.append(localizedString("driverServiceWithoutPluginKey").arg(service.answer.line));
    }
    const std::optional<QString> path = find(simulated, pluginDirectories);
    if (!path) {
        error = localizedString("driverNoPluginKey").arg(pluginDirectories.join(u", "));
        return std::nullopt;
    }
    // A service that is there but stopped is what the user most likely wants to know.
    for (const Tried &service : tried) {
        if (service.answer.absence == DriverProbe::Answer::Absence::Stopped)
            passedOver.append(service.answer.line);
    }
    // Without a bus, no service could have answered: that is the one thing to say.
    const bool noBus =
        !tried.isEmpty() && std::all_of(tried.cbegin(), tried.cend(), [](const Tried &service) {
            return service.answer.absence == DriverProbe::Answer::Absence::NoBus;
        });
    // Reached with an empty list only when no service was usable and none was stopped. With no
    // bus, the first answer speaks for all of them.
    if (passedOver.isEmpty())
        passedOver.append(noBus ? tried.first().answer.line : localizedString("driverNoServiceKey"));
    return Choice{*path,
                  localizedString("driverSimulatedBecauseKey").arg(passedOver.join(QStringLiteral("; "))),
                  tried};
}
