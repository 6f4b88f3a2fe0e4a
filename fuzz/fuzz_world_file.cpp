// The simulated radio's world file: the bytes as the file, then a scan, a join of each network the
// scan lists, and the current network read back from the state that the joins wrote.
#include "FuzzHarness.h"

#include "Drivers/sim/SimulatedRadio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// A world whose networks keep the radio waiting is joined after a cancel: the wait is the
// radio's own clock, and the fuzzer has no time for it.
bool asksForDelay(const QByteArray &world)
{
    const QJsonArray networks =
        QJsonDocument::fromJson(world).object().value(QLatin1String("networks")).toArray();
    return std::any_of(networks.begin(), networks.end(), [](const QJsonValue &network) {
        return network.toObject().value(QLatin1String("sim")).toObject().contains(QLatin1String("delay"));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzHarness::prepare();
    const QTemporaryDir directory;
    const QByteArray world = FuzzHarness::bytes(data, size);
    qputenv("ZORVI_SIM_WORLD",
            QFile::encodeName(FuzzHarness::writeFile(directory.path(), QStringLiteral("world.json"), world)));
    qputenv("ZORVI_SIM_STATE", QFile::encodeName(directory.filePath(QStringLiteral("world.json.state"))));

    SimulatedRadio radio;
    const std::optional<QByteArray> list = radio.scan();
    const QJsonDocument listed = list ? QJsonDocument::fromJson(*list) : QJsonDocument();
    FuzzHarness::require(!list || listed.isArray(), "a scan list is a JSON array");
    const bool cancelFirst = asksForDelay(world);
    const auto join = [&](const QByteArray &record, const char *passphrase) {
        if (cancelFirst)
            radio.cancel();
        return radio.associate(record, passphrase);
    };
    for (const QJsonValue &network : listed.array()) {
        FuzzHarness::require(!network.toObject().contains(QLatin1String("sim")),
                             "a scan never shows the simulation's own part");
        const QByteArray record = QJsonDocument(network.toObject()).toJson(QJsonDocument::Compact);
        const JoinResult result = join(record, "fuzz-passphrase");
        FuzzHarness::require(radio.currentNetwork().has_value() == (result == JoinResult::Joined),
                             "the radio is on a network exactly when the join says so");
        join(record, nullptr);
    }
    radio.disconnect();
    FuzzHarness::require(!radio.currentNetwork(), "nothing is joined after a disconnect");
    return 0;
}
