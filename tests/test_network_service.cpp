/*
 * Drives a NetworkService over a simulated driver and checks the order of answers, their thread,
 * cancellation and the time limit. Work functions run on the service's worker thread, while
 * answers arrive on the test's thread as the QTRY macros and qWait spin its event loop. Answers
 * write to local variables by reference, so the tests wait for the service before they judge the
 * results.
 */
#include "Core/NetworkService.h"
#include "support/DelegateFixture.h"
#include "support/HostedDriver.h"
#include "support/WorldNetwork.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

// The driver's worker: answers in order on the window's thread, cancellation, and a driver that
// does not come back in time.
class TestNetworkService : public QObject
{
    Q_OBJECT

private:
    // The world has a single network, so the first entry of a scan is sure to be the one with the
    // delay.
    static void slowJoinWorld(DelegateFixture &fixture, double delay)
    {
        fixture.setWorld(
            {worldNetwork(QStringLiteral("Slow"), QStringLiteral("aa:00:00:00:00:01"), -50,
                          QStringLiteral("OPEN"), QJsonObject{{QStringLiteral("delay"), delay}})});
    }

    // Scan and association form one operation, so no other queued work can come between them.
    static NetworkService::OperationId join(NetworkService &service, std::function<void(JoinResult)> answer,
                                            std::function<void()> overdue = {})
    {
        return service.run<JoinResult>(
            [](WirelessDriver &driver, const std::atomic<bool> &) {
                // The checks run left to right: a failed scan or an empty list ends as NotInScan,
                // and first() is reached only when there is an entry.
                const auto list = driver.scan();
                return list && !list->isEmpty() ? driver.associate(list->first(), std::nullopt)
                                                : JoinResult::NotInScan;
            },
            std::move(answer), std::move(overdue));
    }

private slots:
    void answersComeInOrderOnTheCallersThread()
    {
        DelegateFixture fixture;
        slowJoinWorld(fixture, 0.2);
        NetworkService service(simulatedDriver());
        QSignalSpy idle(&service, &NetworkService::idleChanged);
        QStringList order;
        QThread *worker = nullptr;
        join(service, [&](JoinResult result) {
            // A failing QCOMPARE leaves only this lambda. The join entry would then be missing
            // from the order as well.
            QCOMPARE(QThread::currentThread(), thread());
            order << QStringLiteral("join %1").arg(int(result));
        });
        service.run<int>(
            [&](WirelessDriver &, const std::atomic<bool> &) {
                worker = QThread::currentThread();
                return 7;
            },
            [&](int value) { order << QStringLiteral("work %1").arg(value); });
        service.scan([&](const std::optional<QList<ScanRecord>> &list) {
            // -1 keeps a failed scan apart from one that found no networks.
            order << QStringLiteral("scan %1").arg(list ? list->size() : -1);
        });
        // Asked for, and nothing answered from within the calls.
        QVERIFY(order.isEmpty());
        QVERIFY(!service.isIdle());
        QTRY_VERIFY(service.isIdle());
        // The slow join was asked for first and still comes first, so answers follow the order of
        // the requests and not their duration.
        QCOMPARE(order, QStringList({"join 0", "work 7", "scan 1"}));
        QVERIFY(worker && worker != thread());
        // Three operations give just two changes, busy and idle again; the service must not report
        // idle between them.
        QCOMPARE(idle.count(), 2);
        QCOMPARE(idle.first().first().toBool(), false);
        QCOMPARE(idle.last().first().toBool(), true);
    }

    void aCancelledOperationIsNeverAnswered()
    {
        DelegateFixture fixture;
        slowJoinWorld(fixture, 1.0);
        NetworkService service(simulatedDriver());
        bool answered = false;
        bool scanned = false;
        const auto joining = join(service, [&](JoinResult) { answered = true; });
        service.scan([&](const std::optional<QList<ScanRecord>> &) { scanned = true; });
        // Gives the join time to get under way, with the scan already queued behind it, before the
        // cancel.
        QTest::qWait(100);
        service.cancel(joining);
        QTRY_VERIFY(service.isIdle());
        QVERIFY(!answered);
        // The next operation is not taken down with it.
        QVERIFY(scanned);
    }

    void aDriverPastItsLimitIsToldAndLaterOperationsWaitForIt()
    {
        DelegateFixture fixture;
        slowJoinWorld(fixture, 0);
        NetworkService service(simulatedDriver(std::chrono::milliseconds(300)));
        QElapsedTimer clock;
        clock.start();
        QList<qint64> overdue;
        bool answered = false;
        bool queuedAnswered = false;
        // A driver call that no cancel can stop.
        service.run<int>(
            [](WirelessDriver &, const std::atomic<bool> &) {
                // The sleep ignores the cancel flag and lasts five times the 300 ms limit.
                QThread::msleep(1500);
                return 0;
            },
            [&](int) { answered = true; }, [&] { overdue << clock.elapsed(); });
        // Asked for while the driver is stuck: told at its own limit, and never started.
        QTest::qWait(150);
        service.scan([&](const std::optional<QList<ScanRecord>> &) { queuedAnswered = true; },
                     [&] { overdue << clock.elapsed(); });
        QTRY_VERIFY_WITH_TIMEOUT(service.isIdle(), 5000);
        QCOMPARE(overdue.size(), 2);
        // The first notice is due at about 300 ms; the lower bound leaves 20 ms for timer
        // tolerance. The second request is made at about 150 ms, so its own limit ends near 450.
        // Both upper bounds lie below 1500, which proves that the notices came while the driver
        // was still asleep.
        QVERIFY2(overdue[0] >= 280 && overdue[0] < 1000, qPrintable(QString::number(overdue[0])));
        QVERIFY2(overdue[1] >= 400 && overdue[1] < 1400, qPrintable(QString::number(overdue[1])));
        QVERIFY(!answered);
        QVERIFY(!queuedAnswered);

        // Once the driver is back, the next operation runs as usual.
        bool scanned = false;
        service.scan([&](const std::optional<QList<ScanRecord>> &list) { scanned = list.has_value(); });
        QTRY_VERIFY(scanned);
    }
};

QTEST_GUILESS_MAIN(TestNetworkService)
#include "test_network_service.moc"
