#include "SimulatedRadio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const QString privateKey = QStringLiteral("sim");

// Longer than any demo or test waits, and far inside what the clocks can count.
constexpr double longestDelaySeconds = 24 * 60 * 60;

// Never the values: a world's private fields must not reach a log line.
void log(const QString &line)
{
    std::fprintf(stderr, "sim: %s\n", line.toUtf8().constData());
}

bool isInteger(const QJsonValue &value)
{
    return value.isDouble() && std::trunc(value.toDouble()) == value.toDouble();
}

// The name of the first key whose value has the wrong type, or the empty text.
QString wrongTypeIn(const QJsonObject &network)
{
    for (const char *key : {"BSSID", "SSID_STR"}) {
        if (network.contains(QLatin1String(key)) && !network.value(QLatin1String(key)).isString())
            return QLatin1String(key);
    }
    for (const char *key : {"RSSI", "CHANNEL", "NOISE", "AP_MODE"}) {
        if (network.contains(QLatin1String(key)) && !isInteger(network.value(QLatin1String(key))))
            return QLatin1String(key);
    }
    if (network.contains(QLatin1String("WEP")) && !network.value(QLatin1String("WEP")).isBool())
        return QStringLiteral("WEP");
    if (!network.contains(privateKey))
        return {};
    if (!network.value(privateKey).isObject())
        return privateKey;
    const QJsonObject simulation = network.value(privateKey).toObject();
    if (simulation.contains(QLatin1String("passphrase")) &&
        !simulation.value(QLatin1String("passphrase")).isString())
        return QStringLiteral("sim.passphrase");
    if (simulation.contains(QLatin1String("name")) && !simulation.value(QLatin1String("name")).isString())
        return QStringLiteral("sim.name");
    if (simulation.contains(QLatin1String("associate")) &&
        !isInteger(simulation.value(QLatin1String("associate"))))
        return QStringLiteral("sim.associate");
    if (simulation.contains(QLatin1String("delay")) &&
        (!simulation.value(QLatin1String("delay")).isDouble() ||
         simulation.value(QLatin1String("delay")).toDouble() < 0))
        return QStringLiteral("sim.delay");
    const QJsonValue internet = simulation.value(QLatin1String("internet"));
    if (!internet.isUndefined() && internet != QLatin1String("wifi") &&
        internet != QLatin1String("cellular") && internet != QLatin1String("none"))
        return QStringLiteral("sim.internet");
    return {};
}

QJsonObject publicPart(QJsonObject network)
{
    network.remove(privateKey);
    return network;
}

bool isOpen(const QJsonObject &network)
{
    return !network.value(QLatin1String("WEP")).toBool() && !network.contains(QLatin1String("WPA_IE")) &&
           !network.contains(QLatin1String("RSN_IE"));
}

// A number so large that it would overflow the clock reads as the longest delay.
std::chrono::milliseconds delayOf(const QJsonObject &simulation)
{
    const double seconds = simulation.value(QLatin1String("delay")).toDouble();
    const double bounded =
        std::isfinite(seconds) ? std::clamp(seconds, 0.0, longestDelaySeconds) : longestDelaySeconds;
    return std::chrono::milliseconds(std::llround(bounded * 1000));
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

SimulatedRadio::SimulatedRadio()
    : m_worldPath(qEnvironmentVariable("ZORVI_SIM_WORLD")),
      m_statePath(qEnvironmentVariable("ZORVI_SIM_STATE"))
{
    if (m_statePath.isEmpty()) {
        m_statePath = m_worldPath.isEmpty()
                          ? QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                .filePath(QStringLiteral("zorvi-sim-state.json"))
                          : m_worldPath + QStringLiteral(".state");
    }
    if (m_worldPath.isEmpty())
        m_worldPath = QStringLiteral(":/sim/demo-world.json");
}

std::optional<QJsonArray> SimulatedRadio::readWorld()
{
    m_worldError.reset();
    QFile file(m_worldPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_worldError =
            QStringLiteral("cannot read the world file %1: %2").arg(m_worldPath, file.errorString());
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        m_worldError = QStringLiteral("the world file %1 is not a JSON object: %2")
                           .arg(m_worldPath, error.error == QJsonParseError::NoError
                                                 ? QStringLiteral("wrong kind of value")
                                                 : error.errorString());
        return std::nullopt;
    }
    const QJsonObject world = document.object();
    const QJsonValue scan = world.value(QLatin1String("scan"));
    if (!scan.isUndefined() && scan != QLatin1String("ok") && scan != QLatin1String("no-list")) {
        m_worldError =
            QStringLiteral("the world file %1: \"scan\" must be \"ok\" or \"no-list\"").arg(m_worldPath);
        return std::nullopt;
    }
    if (scan == QLatin1String("no-list"))
        return std::nullopt;
    const QJsonValue networks = world.value(QLatin1String("networks"));
    if (!networks.isUndefined() && !networks.isArray()) {
        m_worldError = QStringLiteral("the world file %1: \"networks\" must be an array").arg(m_worldPath);
        return std::nullopt;
    }
    QJsonArray valid;
    const QJsonArray all = networks.toArray();
    for (qsizetype index = 0; index < all.size(); ++index) {
        const QString wrong =
            all[index].isObject() ? wrongTypeIn(all[index].toObject()) : QStringLiteral("the network");
        if (wrong.isEmpty())
            valid.append(all[index]);
        else
            log(QStringLiteral("the world file %1: network %2 skipped, %3 has the wrong type")
                    .arg(m_worldPath, QString::number(index), wrong));
    }
    return valid;
}

std::optional<QJsonArray> SimulatedRadio::readWorldOrSay()
{
    std::optional<QJsonArray> world = readWorld();
    if (m_worldError)
        log(*m_worldError);
    return world;
}

std::optional<QByteArray> SimulatedRadio::scan()
{
    const std::optional<QJsonArray> world = readWorld();
    if (!world)
        return std::nullopt;
    QJsonArray list;
    for (const QJsonValue &network : *world)
        list.append(publicPart(network.toObject()));
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

JoinResult SimulatedRadio::associate(const QByteArray &network, const char *passphrase)
{
    const JoinResult result = join(network, passphrase);
    // Cleared when the join ends rather than when it starts, so that a cancel arriving just
    // before the join begins still stops it.
    const std::lock_guard lock(m_cancelMutex);
    m_cancelled = false;
    return result;
}

JoinResult SimulatedRadio::join(const QByteArray &network, const char *passphrase)
{
    const QJsonObject wanted = QJsonDocument::fromJson(network).object();
    const std::optional<QJsonArray> world = readWorldOrSay();
    QJsonObject found;
    for (const QJsonValue &candidate : world.value_or(QJsonArray())) {
        if (publicPart(candidate.toObject()) == wanted) {
            found = candidate.toObject();
            break;
        }
    }
    // A hidden network answers to its name, given with the join: at its own MAC address when
    // the join names one, or at any.
    const QJsonValue name = wanted.value(QLatin1String("SSID_STR"));
    for (const QJsonValue &candidate : world.value_or(QJsonArray())) {
        const QJsonObject network = candidate.toObject();
        if (!found.isEmpty() || !name.isString() || network.contains(QLatin1String("SSID_STR")))
            continue;
        const bool sameMac = !wanted.contains(QLatin1String("BSSID")) ||
                             wanted.value(QLatin1String("BSSID")) == network.value(QLatin1String("BSSID"));
        if (sameMac && network.value(privateKey).toObject().value(QLatin1String("name")) == name)
            found = network;
    }
    if (found.isEmpty()) {
        writeState({});
        return JoinResult::NotInRange;
    }
    const QJsonObject simulation = found.value(privateKey).toObject();
    if (!waitUnlessCancelled(delayOf(simulation))) {
        writeState({});
        return JoinResult::Failed;
    }

    JoinResult result = JoinResult::Joined;
    if (simulation.contains(QLatin1String("associate")))
        result = JoinResult(simulation.value(QLatin1String("associate")).toInt());
    else if (!isOpen(found))
        result =
            passphrase && simulation.contains(QLatin1String("passphrase")) &&
                    simulation.value(QLatin1String("passphrase")).toString() == QString::fromUtf8(passphrase)
                ? JoinResult::Joined
                : JoinResult::Refused;
    if (result != JoinResult::Joined) {
        writeState({});
        return result;
    }
    // A network without a BSSID is joined all the same: the state says so with an empty one.
    writeState({{QStringLiteral("BSSID"), found.value(QLatin1String("BSSID")).toString()},
                {QStringLiteral("SSID_STR"),
                 found.contains(QLatin1String("SSID_STR")) ? found.value(QLatin1String("SSID_STR")) : name},
                {QStringLiteral("internet"),
                 simulation.value(QLatin1String("internet")).toString(QStringLiteral("wifi"))},
                {QStringLiteral("withPassphrase"), passphrase != nullptr}});
    return JoinResult::Joined;
}

void SimulatedRadio::cancel()
{
    {
        const std::lock_guard lock(m_cancelMutex);
        m_cancelled = true;
    }
    m_cancelSignal.notify_all();
}

bool SimulatedRadio::waitUnlessCancelled(std::chrono::milliseconds time)
{
    std::unique_lock lock(m_cancelMutex);
    return !m_cancelSignal.wait_for(lock, time, [this] { return m_cancelled; });
}

std::optional<QByteArray> SimulatedRadio::currentNetwork()
{
    const QJsonObject state = readState();
    const QJsonValue bssid = state.value(QLatin1String("BSSID"));
    if (!bssid.isString())
        return std::nullopt;
    for (const QJsonValue &candidate : readWorldOrSay().value_or(QJsonArray())) {
        if (candidate.toObject().value(QLatin1String("BSSID")).toString() == bssid.toString())
            return compact(publicPart(candidate.toObject()));
    }
    QJsonObject record{{QStringLiteral("BSSID"), bssid}};
    if (const QJsonValue name = state.value(QLatin1String("SSID_STR")); name.isString())
        record.insert(QStringLiteral("SSID_STR"), name);
    return compact(record);
}

int SimulatedRadio::disconnect()
{
    return writeState({}) ? 0 : static_cast<int>(JoinResult::Failed);
}

QJsonObject SimulatedRadio::readState() const
{
    QFile file(m_statePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool SimulatedRadio::writeState(const QJsonObject &state)
{
    // QSaveFile writes through a symbolic link into whatever file it names, which someone who
    // can write beside the world may have chosen.
    if (QFileInfo(m_statePath).isSymLink()) {
        log(QStringLiteral("will not write the state file %1: it is a symbolic link").arg(m_statePath));
        return false;
    }
    QSaveFile file(m_statePath);
    // What the device joined is the user's own business: the new file is the owner's alone before
    // anything is in it, whatever the umask or the old file's mode.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(QJsonDocument(state).toJson()) >= 0 && file.commit();
    if (!written)
        log(QStringLiteral("cannot write the state file %1: %2").arg(m_statePath, file.errorString()));
    return written;
}
