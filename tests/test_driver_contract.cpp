/*
 * Runs the driver wrapper against a simulated radio and against plugins that are minimal,
 * incomplete or no library at all. The tests set a world of four networks, load a driver and judge
 * it by its scan lists, its join results and the network it reports as current. Joins are made in
 * short-lived driver objects, so what is joined has to outlast the object that joined it. The last
 * tests check what is answered when optional functions, or the whole plugin, are not there.
 */
#include "Core/WirelessDriver.h"
#include "support/CancelledJoin.h"
#include "support/HostedDriver.h"
#include "support/LogCapture.h"
#include "support/SimulatedWorld.h"

#include <QJsonDocument>
#include <QTest>

// What every driver plugin owes Zorvi, checked through the real loader. The world below is the
// simulated radio's; a plugin for a real back end brings a stand-in with the same networks.
class TestDriverContract : public QObject
{
    Q_OBJECT

private:
    // JSON that does not parse gives an empty object without a word, so a typing error in world()
    // shows up as a network missing from the scan.
    static QJsonObject network(const char *json) { return QJsonDocument::fromJson(json).object(); }

    // The entries differ on purpose: one open, one secured with a pass phrase, one with WEP and no
    // name, and one that is slow to join and has no signal values. The "sim" object steers the
    // simulated radio and must not come back in a record.
    static QJsonArray world()
    {
        return {
            network(R"({"BSSID": "aa:bb:cc:00:00:01", "SSID_STR": "Open Cafe", "SSID": "Open Cafe",
                            "RSSI": -50, "CHANNEL": 6, "NOISE": -92, "AP_MODE": 2})"),
            network(R"({"BSSID": "aa:bb:cc:00:00:02", "SSID_STR": "Home", "SSID": "Home", "RSSI": -40,
                            "CHANNEL": 36, "NOISE": -95, "AP_MODE": 2, "RSN_IE": {"version": 1},
                            "sim": {"passphrase": "right horse"}})"),
            network(R"({"BSSID": "aa:bb:cc:00:00:03", "RSSI": -80, "CHANNEL": 11, "NOISE": -90, "AP_MODE": 1,
                            "WEP": true, "sim": {"passphrase": "old"}})"),
            network(R"({"BSSID": "aa:bb:cc:00:00:04", "SSID_STR": "Slow", "AP_MODE": 2,
                            "sim": {"delay": 5}})")};
    }

    // Tables can hold a QString but must tell "no pass phrase" from "an empty one": QString()
    // becomes nullopt, while "" stays a value and reaches the driver.
    static std::optional<QString> passphraseOf(const QString &text)
    {
        return text.isNull() ? std::nullopt : std::optional<QString>(text);
    }

    static std::optional<ScanRecord> scanned(WirelessDriver &driver, const QString &bssid)
    {
        // value_or() returns a list of its own, which the loop keeps alive; looping over the
        // contents of the temporary optional could leave it dangling. A scan without a list ends
        // up as "not found".
        for (const ScanRecord &record : driver.scan().value_or(QList<ScanRecord>())) {
            if (record.BSSID == bssid)
                return record;
        }
        return std::nullopt;
    }

    // Each in a driver of its own, as Zorvi loads the plugin for every operation.
    static JoinResult join(const QString &bssid, const std::optional<QString> &passphrase)
    {
        // The driver is unloaded again on return, so a later driver can know of this join only
        // through state kept outside the object.
        WirelessDriver driver(simulatedDriver());
        const std::optional<ScanRecord> target = scanned(driver, bssid);
        return target ? driver.associate(*target, passphrase) : JoinResult::NotInScan;
    }

    static QStringList dictionaryBssids(const QList<ScanRecord> &records)
    {
        QStringList bssids;
        for (const ScanRecord &record : records)
            bssids << record.dictionary.value(QLatin1String("BSSID")).toString();
        return bssids;
    }

private slots:
    void scanGivesTheNetworksWithTypedKeysInDriverOrder()
    {
        SimulatedWorld fixture;
        fixture.setWorld(world());
        WirelessDriver driver(simulatedDriver());
        const std::optional<QList<ScanRecord>> list = driver.scan();
        QVERIFY(list);
        for (const ScanRecord &record : *list) {
            const QJsonObject &object = record.dictionary;
            // A key may be absent, as the fourth network has no RSSI, CHANNEL or NOISE, but when
            // present it has to be a JSON number. A string such as "-50" would fail.
            for (const char *key : {"RSSI", "CHANNEL", "NOISE", "AP_MODE"})
                QVERIFY2(!object.contains(QLatin1String(key)) || object.value(QLatin1String(key)).isDouble(),
                         key);
            for (const char *key : {"BSSID", "SSID_STR"})
                QVERIFY2(!object.contains(QLatin1String(key)) || object.value(QLatin1String(key)).isString(),
                         key);
            QVERIFY(!object.contains(QLatin1String("WEP")) || object.value(QLatin1String("WEP")).isBool());
        }
        // The order is that of world(), so a driver or loader that sorted its list would fail
        // here.
        QCOMPARE(dictionaryBssids(*list), QStringList({"aa:bb:cc:00:00:01", "aa:bb:cc:00:00:02",
                                                       "aa:bb:cc:00:00:03", "aa:bb:cc:00:00:04"}));
        // The list stays the driver's until the next call: a second scan is a list of its own.
        QCOMPARE(dictionaryBssids(driver.scan().value()), dictionaryBssids(*list));
    }

    // An unset result means the scan gave no list at all, which callers can tell from a list with
    // no networks in it.
    void noListIsNoList()
    {
        SimulatedWorld fixture;
        fixture.setWorld(world(), QStringLiteral("no-list"));
        WirelessDriver driver(simulatedDriver());
        QVERIFY(!driver.scan());
    }

    // The missing and the empty pass phrase have rows of their own, because they reach the driver
    // differently and both must be refused by a secured network.
    void associateAnswersJoinedOnlyForAJoin_data()
    {
        QTest::addColumn<QString>("bssid");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<bool>("joined");
        QTest::newRow("open, no pass phrase") << "aa:bb:cc:00:00:01" << QString() << true;
        QTest::newRow("secured, right pass phrase") << "aa:bb:cc:00:00:02"
                                                    << "right horse" << true;
        QTest::newRow("secured, wrong pass phrase") << "aa:bb:cc:00:00:02"
                                                    << "wrong horse" << false;
        QTest::newRow("secured, no pass phrase") << "aa:bb:cc:00:00:02" << QString() << false;
        QTest::newRow("secured, empty pass phrase") << "aa:bb:cc:00:00:02"
                                                    << "" << false;
        QTest::newRow("wep ad-hoc") << "aa:bb:cc:00:00:03"
                                    << "old" << true;
    }

    void associateAnswersJoinedOnlyForAJoin()
    {
        QFETCH(QString, bssid);
        QFETCH(QString, passphrase);
        QFETCH(bool, joined);
        SimulatedWorld fixture;
        fixture.setWorld(world());
        WirelessDriver driver(simulatedDriver());
        const std::optional<ScanRecord> target = scanned(driver, bssid);
        QVERIFY(target);
        // Only Joined is compared. Which of the other results a refused join gives is left to the
        // driver.
        QCOMPARE(driver.associate(*target, passphraseOf(passphrase)) == JoinResult::Joined, joined);
    }

    void currentNetworkFollowsTheJoins_data()
    {
        // Each join: the BSSID, then the pass phrase when there is one.
        QTest::addColumn<QList<QStringList>>("joins");
        QTest::addColumn<bool>("disconnect");
        QTest::addColumn<QString>("current"); // the BSSID; null: joined to none
        const QStringList home{"aa:bb:cc:00:00:02", "right horse"};
        const QStringList cafe{"aa:bb:cc:00:00:01"};
        QTest::newRow("nothing joined yet") << QList<QStringList>() << false << QString();
        QTest::newRow("joined") << QList<QStringList>{home} << false << home[0];
        QTest::newRow("joined another since") << QList<QStringList>{home, cafe} << false << cafe[0];
        // The failed attempt ends the earlier join too: after "right horse" and then "wrong horse"
        // for the same network, the answer is none and not the old one.
        QTest::newRow("a failed join since")
            << QList<QStringList>{home, {"aa:bb:cc:00:00:02", "wrong horse"}} << false << QString();
        QTest::newRow("disconnected") << QList<QStringList>{home} << true << QString();
        // Disconnecting with nothing joined still has to report success, as the test verifies the
        // result of disconnect() for this row as well.
        QTest::newRow("disconnected when joined to none") << QList<QStringList>() << true << QString();
    }

    void currentNetworkFollowsTheJoins()
    {
        QFETCH(QList<QStringList>, joins);
        QFETCH(bool, disconnect);
        QFETCH(QString, current);
        SimulatedWorld fixture;
        fixture.setWorld(world());
        // The results are not checked, since one row contains a join that is meant to fail; the
        // current network asked for below shows what came of them.
        for (const QStringList &step : joins)
            join(step[0], step.size() > 1 ? std::optional<QString>(step[1]) : std::nullopt);
        if (disconnect) {
            WirelessDriver driver(simulatedDriver());
            QVERIFY(driver.disconnect());
        }

        // A fresh driver does the asking, so the answer cannot come from something remembered by
        // the objects that joined or disconnected.
        WirelessDriver driver(simulatedDriver());
        const std::optional<WirelessDriver::CurrentNetwork> answer = driver.currentNetwork();
        // Two levels of optional: the outer one is unset when the driver cannot tell, the inner
        // one when it can and nothing is joined.
        QVERIFY(answer);
        if (current.isNull()) {
            QVERIFY(!answer->network);
            return;
        }
        QVERIFY(answer->network);
        // The record a scan gives, private keys and all left out as there.
        QCOMPARE(answer->network->dictionary, scanned(driver, current).value().dictionary);
    }

    void cancelFromAnotherThreadEndsTheJoinAtOnce()
    {
        SimulatedWorld fixture;
        fixture.setWorld(world());
        // Joined first so that the last check means something: after the cancel not even this
        // earlier network may still be current.
        QCOMPARE(join(QStringLiteral("aa:bb:cc:00:00:01"), std::nullopt), JoinResult::Joined);
        WirelessDriver driver(simulatedDriver());
        const ScanRecord slow = scanned(driver, QStringLiteral("aa:bb:cc:00:00:04")).value();

        // The cancel comes 200 ms into a join that the world's delay holds open, and the helper
        // measures the time before and after it.
        const CancelledJoin cancelled =
            CancelledJoin::run(driver, slow, std::nullopt, std::chrono::milliseconds(200));
        QVERIFY(cancelled.result != JoinResult::Joined);
        // A join that failed by itself within 200 ms would also not be Joined, and this check
        // keeps that from passing as a cancel.
        QVERIFY2(cancelled.took >= std::chrono::milliseconds(200), "the join ended before the cancel");
        QVERIFY2(cancelled.afterCancel < std::chrono::milliseconds(300),
                 qPrintable(QStringLiteral("%1 ms after the cancel").arg(cancelled.afterCancel.count())));
        QCOMPARE(driver.currentNetwork().value().network.has_value(), false);
    }

    void extensionsAreThereOnlyWhenThePluginHasThem_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("extended");
        QTest::newRow("simulated radio") << QStringLiteral(ZORVI_SIM_DRIVER) << true;
        // This plugin has what scanning needs but none of the optional functions, so the test
        // expects it to load and scan like the other.
        QTest::newRow("the five entry points alone") << QStringLiteral(ZORVI_MINIMAL_DRIVER) << false;
    }

    void extensionsAreThereOnlyWhenThePluginHasThem()
    {
        QFETCH(QString, library);
        QFETCH(bool, extended);
        SimulatedWorld fixture;
        fixture.setWorld(world());
        WirelessDriver driver(hostedDriver(library));
        QVERIFY(driver.isLoaded());
        QVERIFY(driver.scan());
        // Without the extensions the wrapper answers by itself: no current network, no ability to
        // disconnect, and false when asked to do it anyway.
        QCOMPARE(driver.currentNetwork().has_value(), extended);
        QCOMPARE(driver.canDisconnect(), extended);
        QCOMPARE(driver.disconnect(), extended);
    }

    // Three stages of loading can fail: finding the file, opening it as a library and finding its
    // functions. The last row names the missing function, which the log line has to contain.
    void loaderFailuresGiveNoListAndOneLogLine_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("logged");
        QTest::newRow("missing") << "/nonexistent/libzorvi-driver-x.so"
                                 << "/nonexistent/libzorvi-driver-x.so";
        QTest::newRow("not a library") << QStringLiteral(ZORVI_SOURCE_DIR "/README.md") << "README.md";
        QTest::newRow("lacks a symbol") << QStringLiteral(ZORVI_INCOMPLETE_DRIVER) << "has no Apple80211Scan";
    }

    void loaderFailuresGiveNoListAndOneLogLine()
    {
        QFETCH(QString, library);
        QFETCH(QString, logged);
        // Starts before the driver is made, so a line logged while loading is caught whichever
        // call triggers it.
        LogCapture log;
        {
            WirelessDriver driver(hostedDriver(library));
            QVERIFY(!driver.scan());
            // After a failed load each call must still return an answer that says no, and none may
            // log again: five calls, one line.
            QVERIFY(driver.associate(ScanRecord(), std::nullopt) != JoinResult::Joined);
            driver.cancelAssociate();
            QVERIFY(!driver.currentNetwork());
            QVERIFY(!driver.disconnect());
        }
        // Counted after the inner scope, so anything logged while the driver is destroyed would
        // count as well.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines()[0].contains(logged), qPrintable(log.lines()[0]));
        // The path has to appear in each case, so the line tells which plugin failed even when the
        // reason is a missing function.
        QVERIFY2(log.lines()[0].contains(library), qPrintable(log.lines()[0]));
    }
};

QTEST_GUILESS_MAIN(TestDriverContract)
#include "test_driver_contract.moc"
