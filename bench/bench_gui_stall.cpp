// How long the window's event loop is held, at the most, while the driver or the internet check
// works: a scan of 10,000 networks, a join whose association takes 3 s, and the internet check
// against a loopback server that answers after 1 s. Each is measured as it was done before, on
// the window's thread, and as it is done now, through the network service and the asynchronous
// check, with a heartbeat timer on the window's thread; the longest gap between its beats is the
// stall. The target is 50 ms.
#include "Classes/ManualConnection.h"
#include "Core/WirelessDriver.h"
#include "Platform/LinuxReachability.h"
#include "Platform/SystemLog.h"
#include "support/DelegateFixture.h"
#include "support/HostedDriver.h"
#include "support/ProbeServer.h"
#include "support/WorldNetwork.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr qint64 targetMilliseconds = 50;
constexpr int rounds = 3;

// The longest gap between beats of a 1 ms timer while the operation runs, until it says done.
qint64 stallOf(const std::function<void(std::function<void()> done)> &operation)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 lastBeat = 0;
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - lastBeat);
        lastBeat = now;
    });
    bool finished = false;
    heartbeat.start(1);
    clock.start();
    operation([&] {
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    // The beat that the operation's own end held up counts too.
    longest = std::max(longest, clock.elapsed() - lastBeat);
    return longest;
}

// What ran on the window's thread before: it held the loop for as long as it took.
qint64 blockingStallOf(const std::function<void()> &work)
{
    return stallOf([&](std::function<void()> done) {
        work();
        done();
    });
}

// The probe as it was made before: every wait on the calling thread.
void blockingProbe(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return;
    socket.write("GET /check HTTP/1.0\r\nHost: localhost\r\n\r\n");
    while (socket.waitForReadyRead(3000))
        socket.readAll();
}

QJsonArray generatedWorld(int networks)
{
    QJsonArray world;
    for (int index = 0; index < networks; ++index) {
        QJsonObject network{{"BSSID", QStringLiteral("a0:00:%1:%2:00:01")
                                          .arg((index >> 8) & 0xff, 2, 16, QLatin1Char('0'))
                                          .arg(index & 0xff, 2, 16, QLatin1Char('0'))},
                            {"SSID_STR", QStringLiteral("Network %1").arg(index)},
                            {"RSSI", -30 - index % 65},
                            {"CHANNEL", 1 + index % 11},
                            {"NOISE", -92},
                            {"AP_MODE", 2}};
        if (index % 4 != 0)
            network.insert(QStringLiteral("RSN_IE"), QJsonObject{{"version", 1}});
        world.append(network);
    }
    return world;
}

struct Row
{
    const char *operation;
    qint64 before = 0;
    qint64 now = 0;
};

void report(const Row &row)
{
    std::printf("%-44s %10lld ms %10lld ms %10.0f×  %s\n", row.operation, static_cast<long long>(row.before),
                static_cast<long long>(row.now), double(row.before) / double(std::max<qint64>(row.now, 1)),
                row.now <= targetMilliseconds ? "met" : "MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    SystemLog::setSink([](const QString &) {});
    std::printf("Longest hold of the window's event loop (worst of %d rounds; target %lld ms)\n", rounds,
                static_cast<long long>(targetMilliseconds));
    std::printf("%-44s %13s %13s %11s\n", "operation", "before", "now", "ratio");
    bool allMet = true;
    const auto keep = [&](Row row) {
        report(row);
        allMet = allMet && row.now <= targetMilliseconds;
    };

    {
        DelegateFixture fixture;
        fixture.setWorld(generatedWorld(10000));
        fixture.database.exec(QStringLiteral("update setup_tab set display_open_network=1, "
                                             "display_secure_network=1, display_ad_hoc=1"));
        fixture.delegate.getSetupDataFromDB();
        Row row{"scan of 10,000 networks"};
        for (int round = 0; round < rounds; ++round) {
            row.before = std::max(row.before, blockingStallOf([&] {
                                      WirelessDriver driver(simulatedDriver());
                                      fixture.delegate.networksOf(driver.scan());
                                  }));
            row.now =
                std::max(row.now, stallOf([&](std::function<void()> done) {
                             fixture.delegate.scanNetwork([done](const QList<SingleNetwork> &) { done(); });
                         }));
        }
        keep(row);
    }
    {
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Slow"), QStringLiteral("aa:00:00:00:00:01"), -50,
                                       QStringLiteral("OPEN"), QJsonObject{{QStringLiteral("delay"), 3.0}})});
        fixture.delegate.getSetupDataFromDB();
        Row row{"join whose association takes 3 s"};
        // One round each: every round takes the full three seconds.
        row.before = blockingStallOf([&] {
            WirelessDriver driver(simulatedDriver());
            driver.associate(driver.scan().value().first(), std::nullopt);
        });
        row.now = stallOf([&](std::function<void()> done) {
            ManualConnection::ConnectToNetwork(
                fixture.delegate, {QStringLiteral("Slow"), QString(), QStringLiteral("OPEN")}, std::nullopt,
                [done](const ManualConnection::Attempt &) { done(); }, done);
        });
        keep(row);
    }
    {
        ProbeServer server("HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nonline\n", 1000);
        Row row{"internet check, server answering after 1 s"};
        LinuxReachability reachability(QUrl(QStringLiteral("http://localhost:%1/check").arg(server.port())),
                                       QStringLiteral("online"));
        row.before = blockingStallOf([&] { blockingProbe(server.port()); });
        const auto monitor = reachability.host(QStringLiteral("localhost"));
        row.now = stallOf([&](std::function<void()> done) {
            monitor->requestStatus([done](ReachabilityMonitor::Status) { done(); });
        });
        keep(row);
    }
    return allMet ? 0 : 1;
}
