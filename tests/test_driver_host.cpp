/*
 * Runs a driver plugin that misbehaves on request and checks what WirelessDriver, and
 * NetworkService on top of it, make of the trouble. ZORVI_HOSTILE_FAULT chooses the misbehaviour,
 * so a test sets it before it builds the driver or service, and clears it when it wants a good
 * answer. A failure has to come back as a plain failed result and as a log line, which LogCapture
 * collects for counting. The later tests watch the same failures through the service's signal and
 * callbacks, and time its destruction while a scan hangs.
 */
#include "Core/NetworkService.h"
#include "Core/WirelessDriver.h"
#include "support/HostedDriver.h"
#include "support/LogCapture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// What a driver plugin cannot do to Zorvi: whatever it does, it does in its host, which ends
// with one clear line, and the next operation starts afresh.
class TestDriverHost : public QObject
{
    Q_OBJECT

private:
    // How long the host may take over an answer. The row for the hang expects this value as "0.5
    // s", so the two have to change together.
    static constexpr std::chrono::milliseconds shortLimit{500};

    // The short limit keeps a hang down to half a second, so that the tests that wait for it to be
    // cut off stay quick.
    static DriverLaunch hostile() { return hostedDriver(QStringLiteral(ZORVI_HOSTILE_DRIVER), shortLimit); }

    // A BSSID is all a record needs for the joins here. It is also the address of the one good
    // network that the lists with bad entries must still yield.
    static ScanRecord fine()
    {
        return ScanRecord::fromDictionary({{QStringLiteral("BSSID"), QStringLiteral("aa:bb:cc:00:00:01")}});
    }

private slots:
    // QtTest calls this after each test function and each data row, also when a check has returned
    // early, so a fault cannot leak into the next one.
    void cleanup() { qunsetenv("ZORVI_HOSTILE_FAULT"); }

    void aFaultEndsTheHostWithOneLine_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<bool>("inJoin");
        // The text that must follow the plugin's name in the log line. It is compared as a
        // beginning, so a row may stop short of the end of the line.
        QTest::addColumn<QString>("logged");
        QTest::newRow("crash in a scan")
            << QByteArray("crash-in-scan") << false << "crashed (signal 11, Segmentation fault)";
        QTest::newRow("crash in a join")
            << QByteArray("crash-in-associate") << true << "crashed (signal 11, Segmentation fault)";
        QTest::newRow("exit in a scan") << QByteArray("exit-in-scan") << false << "exited with status 3";
        QTest::newRow("hang in a scan")
            << QByteArray("hang-in-scan") << false << "did not answer within 0.5 s";
        QTest::newRow("list of 100 MB") << QByteArray("huge-list") << false << "gave a list over 16 MiB";
        QTest::newRow("list that is not JSON")
            << QByteArray("not-json") << false << "gave a list that is not a JSON array";
#if !defined(__SANITIZE_ADDRESS__)
        // Left out under AddressSanitizer, which puts its own allocator in place of the usual one.
        // Signal 6 is SIGABRT on Linux, where an uncaught std::bad_alloc ends; the description
        // after the number is left open.
        QTest::newRow("allocation without end")
            << QByteArray("runaway-in-scan") << false << "crashed (signal 6";
#endif
    }

    void aFaultEndsTheHostWithOneLine()
    {
        QFETCH(QByteArray, fault);
        QFETCH(bool, inJoin);
        QFETCH(QString, logged);
        // Set before the driver is built, because a child process gets its copy of the environment
        // when it starts.
        qputenv("ZORVI_HOSTILE_FAULT", fault);
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        {
            // The block ends the driver's life before the clock is read, so the five seconds cover
            // taking down a hung host as well as the failed calls.
            WirelessDriver driver(hostile());
            // Loading succeeds with every fault, which shows that the trouble comes from the scan
            // or join and not from the start.
            QVERIFY(driver.isLoaded());
            if (inJoin) {
                // The pass phrase is a word that can be searched for, and the log line is checked
                // for it further down.
                QCOMPARE(driver.associate(fine(), QStringLiteral("secret")), JoinResult::Failed);
            } else {
                QVERIFY(!driver.scan());
            }
            QVERIFY(!driver.isLoaded());
            // A second call after the end of the host fails as well, and must do so without a
            // second log line: the count below still expects one.
            QVERIFY(!driver.scan());
            QVERIFY(driver.failure());
            // value(0) gives empty text when nothing was logged, so a missing line fails the
            // comparison instead of reading past the list.
            QCOMPARE(*driver.failure(), log.lines().value(0));
        }
        // Ended at once, hung or not.
        QVERIFY2(clock.elapsed() < 5'000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines()[0].startsWith(QStringLiteral("The wireless driver " ZORVI_HOSTILE_DRIVER " ") +
                                           logged),
                 qPrintable(log.lines()[0]));
        QVERIFY(!log.lines()[0].contains(QStringLiteral("secret")));

        qunsetenv("ZORVI_HOSTILE_FAULT");
        // A new driver from the same launch works again once the fault is cleared. value_or turns
        // a failed scan into an empty list, whose size of 0 fails the check.
        WirelessDriver next(hostile());
        QCOMPARE(next.scan().value_or(QList<ScanRecord>()).size(), 1);
        QCOMPARE(next.associate(fine(), std::nullopt), JoinResult::Joined);
        QVERIFY(!next.failure());
    }

    void networksWithoutATextBssidAreLeftOutWithOneLine_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QString>("logged");
        // Both rows leave one usable network, 4 - 3 and 3 - 2, so the test can expect a list of
        // one for either.
        QTest::newRow("wrong types") << QByteArray("wrong-types")
                                     << "gave 3 of 4 networks without a text BSSID";
        QTest::newRow("none or empty")
            << QByteArray("no-bssid") << "gave 2 of 3 networks without a text BSSID";
    }

    void networksWithoutATextBssidAreLeftOutWithOneLine()
    {
        QFETCH(QByteArray, fault);
        QFETCH(QString, logged);
        qputenv("ZORVI_HOSTILE_FAULT", fault);
        LogCapture log;
        WirelessDriver driver(hostile());
        const QList<ScanRecord> list = driver.scan().value_or(QList<ScanRecord>());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].BSSID, QStringLiteral("aa:bb:cc:00:00:01"));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines()[0].contains(logged), qPrintable(log.lines()[0]));
        // Bad entries cost only themselves: the driver logs them but does not count as failed.
        QVERIFY(!driver.failure());
    }

    void aHostThatCannotBeStartedIsOneLine()
    {
        LogCapture log;
        // Here the plugin is the usual one and the host program is the path that does not exist.
        // Both isLoaded and scan run into it, yet only one line may be logged.
        WirelessDriver driver({QStringLiteral(ZORVI_HOSTILE_DRIVER), QStringLiteral("/nonexistent/zorvi")});
        QVERIFY(!driver.isLoaded());
        QVERIFY(!driver.scan());
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines()[0].contains(QStringLiteral("could not be started (/nonexistent/zorvi")),
                 qPrintable(log.lines()[0]));
    }

    void theServiceTellsTheFailureAndGoesOn()
    {
        qputenv("ZORVI_HOSTILE_FAULT", "crash-in-scan");
        LogCapture log;
        NetworkService service(hostile());
        QSignalSpy failed(&service, &NetworkService::driverFailed);
        // The outer optional tells whether the callback has run, the inner one whether the scan
        // gave a list. With one level, a failed scan would look like no answer yet.
        std::optional<std::optional<QList<ScanRecord>>> first;
        // A failing QCOMPARE returns only from the lambda, so first would stay empty and the wait
        // below would fail too.
        service.scan([&](std::optional<QList<ScanRecord>> list) {
            // Told before the answer.
            QCOMPARE(failed.size(), 1);
            first = std::move(list);
        });
        // The answer needs a running event loop, which QTRY_VERIFY keeps turning until the value
        // is there or its time is up.
        QTRY_VERIFY(first.has_value());
        QVERIFY(!first->has_value());
        QVERIFY2(failed.first().first().toString().endsWith(
                     QStringLiteral("crashed (signal 11, Segmentation fault)")),
                 qPrintable(failed.first().first().toString()));

        qunsetenv("ZORVI_HOSTILE_FAULT");
        std::optional<std::optional<QList<ScanRecord>>> second;
        // The same service object is asked again, without being rebuilt, and the signal count
        // stays at one because this scan succeeds.
        service.scan([&](std::optional<QList<ScanRecord>> list) { second = std::move(list); });
        QTRY_VERIFY(second.has_value());
        QCOMPARE(second->value_or(QList<ScanRecord>()).size(), 1);
        QCOMPARE(failed.size(), 1);
    }

    void quittingDoesNotWaitForAHungDriver()
    {
        qputenv("ZORVI_HOSTILE_FAULT", "hang-in-scan");
        LogCapture log;
        QElapsedTimer clock;
        {
            // Built without the short limit. With it, the 500 ms wait below could be enough for
            // the hang to be cut off and the callback to be called.
            NetworkService service(hostedDriver(QStringLiteral(ZORVI_HOSTILE_DRIVER)));
            service.scan([](std::optional<QList<ScanRecord>>) { QFAIL("a hung scan answered"); });
            // Long enough for the host to be up and stuck in the scan.
            QTest::qWait(500);
            // Started as the last step of the block, so that the clock measures the service's
            // destructor and nothing before it.
            clock.start();
        }
        QVERIFY2(clock.elapsed() < 5'000, qPrintable(QString::number(clock.elapsed())));
        // Ending a host because the program quits is no driver failure, so nothing may be logged.
        QCOMPARE(log.lines(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestDriverHost)
#include "test_driver_host.moc"
