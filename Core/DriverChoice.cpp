#include "Core/DriverChoice.h"

#include "Core/BuildSettings.h"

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
    for (std::size_t index = 0; index < candidates.size(); ++index)
        answers[index] = std::async(std::launch::async, candidates[index].ask);
    QList<Tried> tried;
    for (std::size_t index = 0; index < candidates.size(); ++index)
        tried.append({QString::fromLatin1(candidates[index].plugin), answers[index].get()});
    return tried;
}

std::optional<DriverChoice::Choice> DriverChoice::choose(const QString &name,
                                                         const QStringList &pluginDirectories, QString &error)
{
    if (name.contains(u'/'))
        return Choice{QFileInfo(name).absoluteFilePath(),
                      QStringLiteral("%1, as --driver asks").arg(QFileInfo(name).fileName()),
                      {}};
    if (!name.isEmpty()) {
        const bool known =
            name == simulated || std::any_of(candidates.cbegin(), candidates.cend(),
                                             [&](const Candidate &c) { return name == c.plugin; });
        if (!known) {
            QStringList names{simulated};
            for (const Candidate &candidate : candidates)
                names.append(QString::fromLatin1(candidate.plugin));
            error = QStringLiteral("Unknown driver '%1': use %2 or the path of a driver plugin.")
                        .arg(name, u'\'' + names.join(QStringLiteral("', '")) + u'\'');
            return std::nullopt;
        }
        if (const std::optional<QString> path = find(name, pluginDirectories))
            return Choice{*path,
                          name == simulated ? QStringLiteral("Simulated radio, as --driver asks")
                                            : QStringLiteral("%1, as --driver asks").arg(name),
                          {}};
        error = QStringLiteral("The %1 driver plugin is not installed (looked in %2).")
                    .arg(name, pluginDirectories.join(u", "));
        return std::nullopt;
    }

    const QList<Tried> tried = askAll();
    QStringList passedOver;
    for (const Tried &service : tried) {
        if (!service.answer.usable)
            continue;
        if (const std::optional<QString> path = find(service.plugin, pluginDirectories))
            return Choice{*path, service.answer.line, tried};
        passedOver.append(
            QStringLiteral("%1, but its driver plugin is not installed").arg(service.answer.line));
    }
    const std::optional<QString> path = find(simulated, pluginDirectories);
    if (!path) {
        error = QStringLiteral("No wireless driver plugin found in %1.").arg(pluginDirectories.join(u", "));
        return std::nullopt;
    }
    // A service that is there but stopped is what the user most likely wants to know.
    for (const Tried &service : tried) {
        if (service.answer.line.endsWith(QStringLiteral("installed but not running")))
            passedOver.append(service.answer.line);
    }
    // Without a bus, no service could have answered: that is the one thing to say.
    const bool noBus =
        std::all_of(tried.cbegin(), tried.cend(),
                    [&](const Tried &service) { return service.answer.line == tried.first().answer.line; }) &&
        !tried.first().answer.line.contains(QStringLiteral("running"));
    if (passedOver.isEmpty())
        passedOver.append(noBus ? tried.first().answer.line : QStringLiteral("no wireless service answered"));
    return Choice{*path, QStringLiteral("Simulated radio: %1").arg(passedOver.join(QStringLiteral("; "))),
                  tried};
}
