// The scan against the driver's own cost: scanNetwork over generated worlds of 1,000 and 10,000
// networks with 10,000 known and 1,000 ignored entries, next to the simulated driver's raw scan
// of the same world (load the plugin, read and parse the world, hand the list over, unload).
#include "Core/WirelessDriver.h"
#include "Platform/SystemLog.h"
#include "support/DelegateFixture.h"
#include "support/HostedDriver.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int knownEntries = 10000;
constexpr int ignoredEntries = 1000;

QString macOf(int index)
{
    return QStringLiteral("a0:%1:%2:%3:00:01")
        .arg((index >> 16) & 0xff, 2, 16, QLatin1Char('0'))
        .arg((index >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg(index & 0xff, 2, 16, QLatin1Char('0'));
}

// One fixture per world size: the database is filled once, the world written once.
DelegateFixture &fixtureFor(int networks)
{
    static std::map<int, std::unique_ptr<DelegateFixture>> fixtures;
    auto &fixture = fixtures[networks];
    if (fixture)
        return *fixture;
    fixture = std::make_unique<DelegateFixture>();
    QString sql = QStringLiteral("begin;");
    // Every third network of the world is known, every twentieth ignored; the rest of the
    // entries name networks out of range, as a long-used list would.
    for (int index = 0; index < knownEntries; ++index)
        sql += QStringLiteral("insert into known_list(mac,ssid,security,password,last_login_date) "
                              "values('%1','Network %2','WPA2','','2026-01-01 00:00:00');")
                   .arg(macOf(index * 3).toUpper(), QString::number(index * 3));
    for (int index = 0; index < ignoredEntries; ++index)
        sql += QStringLiteral(
                   "insert into ignore_list values('%1','ignored','WPA2',NULL,'2026-01-01 00:00:00');")
                   .arg(macOf(index * 20 + 1).toUpper());
    fixture->database.exec(sql + QStringLiteral("commit;"));
    fixture->delegate.getSetupDataFromDB();

    QRandomGenerator random(networks);
    QJsonArray world;
    for (int index = 0; index < networks; ++index) {
        QJsonObject network{{"BSSID", macOf(index)},
                            {"SSID_STR", QStringLiteral("Network %1").arg(index)},
                            {"SSID", QStringLiteral("Network %1").arg(index)},
                            {"RSSI", -30 - int(random.bounded(65))},
                            {"CHANNEL", 1 + int(random.bounded(11))},
                            {"NOISE", -90 - int(random.bounded(8))},
                            {"AP_MODE", random.bounded(50) == 0 ? 1 : 2},
                            {"sim", QJsonObject{{"passphrase", "secret"}}}};
        if (index % 4 != 0)
            network.insert(QStringLiteral("RSN_IE"), QJsonObject{{"version", 1}});
        world.append(network);
    }
    fixture->setWorld(world);
    return *fixture;
}

void rawScan(benchmark::State &state)
{
    fixtureFor(int(state.range(0))).makeCurrent();
    for (auto _ : state) {
        WirelessDriver driver(simulatedDriver());
        benchmark::DoNotOptimize(driver.scan());
    }
}

void scanNetwork(benchmark::State &state)
{
    DelegateFixture &fixture = fixtureFor(int(state.range(0)));
    fixture.makeCurrent();
    SystemLog::setSink([](const QString &line) { benchmark::DoNotOptimize(line); });
    qsizetype listed = 0;
    for (auto _ : state)
        listed = fixture.scan().size();
    SystemLog::setSink({});
    state.counters["listed"] = double(listed);
}

} // namespace

BENCHMARK(rawScan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(scanNetwork)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The network service answers through the event loop.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
