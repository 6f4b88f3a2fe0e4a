#include "Core/WirelessDriver.h"
#include "support/CancelledJoin.h"
#include "support/ContractWorld.h"
#include "support/HostedDriver.h"
#include "support/LogCapture.h"

#include <QJsonDocument>
#include <QTest>

// What every driver plugin owes Zorvi, checked through the real loader. The world below is the
// simulated radio's; a plugin for a real back end brings a stand-in with the same networks
// (support/ContractWorld.h), and the suite runs once for each.
class TestDriverContract : public QObject
{
    Q_OBJECT

private:
    static QJsonObject network(const char *json) { return QJsonDocument::fromJson(json).object(); }

    static QJsonArray world()
    {
        return {network(R"({"BSSID": "aa:bb:cc:00:00:01", "SSID_STR": "Open Cafe", "SSID": "Open Cafe",
                            "RSSI": -50, "CHANNEL": 6, "NOISE": -92, "AP_MODE": 2})"),
                network(R"({"BSSID": "aa:bb:cc:00:00:02", "SSID_STR": "Home", "SSID": "Home", "RSSI": -40,
                            "CHANNEL": 36, "NOISE": -95, "AP_MODE": 2, "RSN_IE": {"version": 1},
                            "sim": {"passphrase": "right horse"}})"),
                network(R"({"BSSID": "aa:bb:cc:00:00:03", "SSID_STR": "Old", "SSID": "Old", "RSSI": -80,
                            "CHANNEL": 11, "NOISE": -90, "AP_MODE": 1, "WEP": true,
                            "sim": {"passphrase": "olden"}})"),
                network(R"({"BSSID": "aa:bb:cc:00:00:04", "SSID_STR": "Slow", "AP_MODE": 2,
                            "sim": {"delay": 5}})")};
    }

    static std::optional<QString> passphraseOf(const QString &text)
    {
        return text.isNull() ? std::nullopt : std::optional<QString>(text);
    }

    static std::optional<ScanRecord> scanned(WirelessDriver &driver, const QString &bssid)
    {
        for (const ScanRecord &record : driver.scan().value_or(QList<ScanRecord>())) {
            if (record.BSSID.compare(bssid, Qt::CaseInsensitive) == 0)
                return record;
        }
        return std::nullopt;
    }

    // Each in a driver of its own, as Zorvi loads the plugin for every operation.
    static JoinResult join(const QString &bssid, const std::optional<QString> &passphrase)
    {
        WirelessDriver driver(ContractWorld::driver());
        const std::optional<ScanRecord> target = scanned(driver, bssid);
        return target ? driver.associate(*target, passphrase) : JoinResult::NotInScan;
    }

    // Joined to none after a join that did not end joined; a daemon that goes back on its own to
    // the network it was on may be on that one again already.
    static bool joinedToNoneSince(const std::optional<ScanRecord> &network, const QString &earlier)
    {
        return !network || (ContractWorld::returnsToEarlierNetwork() && !earlier.isNull() &&
                            network->BSSID.compare(earlier, Qt::CaseInsensitive) == 0);
    }

    static QString bssidOf(const std::optional<ScanRecord> &network)
    {
        return network ? network->BSSID : QStringLiteral("none");
    }

    static QStringList dictionaryBssids(const QList<ScanRecord> &records)
    {
        QStringList bssids;
        for (const ScanRecord &record : records)
            bssids << record.dictionary.value(QLatin1String("BSSID")).toString().toLower();
        return bssids;
    }

private slots:
    void scanGivesTheNetworksWithTypedKeysInDriverOrder()
    {
        ContractWorld fixture(world());
        WirelessDriver driver(ContractWorld::driver());
        const std::optional<QList<ScanRecord>> list = driver.scan();
        QVERIFY(list);
        for (const ScanRecord &record : *list) {
            const QJsonObject &object = record.dictionary;
            for (const char *key : {"RSSI", "CHANNEL", "NOISE", "AP_MODE"})
                QVERIFY2(!object.contains(QLatin1String(key)) || object.value(QLatin1String(key)).isDouble(),
                         key);
            for (const char *key : {"BSSID", "SSID_STR"})
                QVERIFY2(!object.contains(QLatin1String(key)) || object.value(QLatin1String(key)).isString(),
                         key);
            QVERIFY(!object.contains(QLatin1String("WEP")) || object.value(QLatin1String("WEP")).isBool());
        }
        QCOMPARE(dictionaryBssids(*list), QStringList({"aa:bb:cc:00:00:01", "aa:bb:cc:00:00:02",
                                                       "aa:bb:cc:00:00:03", "aa:bb:cc:00:00:04"}));
        // The list stays the driver's until the next call: a second scan is a list of its own.
        QCOMPARE(dictionaryBssids(driver.scan().value()), dictionaryBssids(*list));
    }

    void noListIsNoList()
    {
        ContractWorld fixture(world());
        fixture.withdrawList();
        WirelessDriver driver(ContractWorld::driver());
        QVERIFY(!driver.scan());
    }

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
                                    << "olden" << true;
    }

    void associateAnswersJoinedOnlyForAJoin()
    {
        QFETCH(QString, bssid);
        QFETCH(QString, passphrase);
        QFETCH(bool, joined);
        ContractWorld fixture(world());
        WirelessDriver driver(ContractWorld::driver());
        const std::optional<ScanRecord> target = scanned(driver, bssid);
        QVERIFY(target);
        QCOMPARE(driver.associate(*target, passphraseOf(passphrase)) == JoinResult::Joined, joined);
    }

    void currentNetworkFollowsTheJoins_data()
    {
        // Each join: the BSSID, then the pass phrase when there is one.
        QTest::addColumn<QList<QStringList>>("joins");
        QTest::addColumn<bool>("disconnect");
        QTest::addColumn<QString>("current"); // the BSSID; null: joined to none
        QTest::addColumn<QString>("earlier"); // with none current, where a daemon may go back to
        const QStringList home{"aa:bb:cc:00:00:02", "right horse"};
        const QStringList cafe{"aa:bb:cc:00:00:01"};
        QTest::newRow("nothing joined yet") << QList<QStringList>() << false << QString() << QString();
        QTest::newRow("joined") << QList<QStringList>{home} << false << home[0] << QString();
        QTest::newRow("joined another since")
            << QList<QStringList>{home, cafe} << false << cafe[0] << QString();
        QTest::newRow("a failed join since") << QList<QStringList>{home, {"aa:bb:cc:00:00:02", "wrong horse"}}
                                             << false << QString() << home[0];
        QTest::newRow("disconnected") << QList<QStringList>{home} << true << QString() << QString();
        QTest::newRow("disconnected when joined to none")
            << QList<QStringList>() << true << QString() << QString();
    }

    void currentNetworkFollowsTheJoins()
    {
        QFETCH(QList<QStringList>, joins);
        QFETCH(bool, disconnect);
        QFETCH(QString, current);
        QFETCH(QString, earlier);
        ContractWorld fixture(world());
        for (const QStringList &step : joins)
            join(step[0], step.size() > 1 ? std::optional<QString>(step[1]) : std::nullopt);
        if (disconnect) {
            WirelessDriver driver(ContractWorld::driver());
            QVERIFY(driver.disconnect());
        }

        WirelessDriver driver(ContractWorld::driver());
        const std::optional<WirelessDriver::CurrentNetwork> answer = driver.currentNetwork();
        QVERIFY(answer);
        if (current.isNull()) {
            QVERIFY2(joinedToNoneSince(answer->network, earlier), qPrintable(bssidOf(answer->network)));
            return;
        }
        QVERIFY(answer->network);
        // The record a scan gives, private keys and all left out as there.
        QCOMPARE(answer->network->dictionary, scanned(driver, current).value().dictionary);
    }

    void cancelFromAnotherThreadEndsTheJoinAtOnce()
    {
        ContractWorld fixture(world());
        QCOMPARE(join(QStringLiteral("aa:bb:cc:00:00:01"), std::nullopt), JoinResult::Joined);
        WirelessDriver driver(ContractWorld::driver());
        const ScanRecord slow = scanned(driver, QStringLiteral("aa:bb:cc:00:00:04")).value();

        const CancelledJoin cancelled =
            CancelledJoin::run(driver, slow, std::nullopt, std::chrono::milliseconds(200));
        QVERIFY(cancelled.result != JoinResult::Joined);
        QVERIFY2(cancelled.took >= std::chrono::milliseconds(200), "the join ended before the cancel");
        QVERIFY2(cancelled.afterCancel < std::chrono::milliseconds(300),
                 qPrintable(QStringLiteral("%1 ms after the cancel").arg(cancelled.afterCancel.count())));
        const std::optional<ScanRecord> now = driver.currentNetwork().value().network;
        QVERIFY2(joinedToNoneSince(now, QStringLiteral("aa:bb:cc:00:00:01")), qPrintable(bssidOf(now)));
    }

    void extensionsAreThereOnlyWhenThePluginHasThem_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("extended");
        QTest::newRow("the plugin under test") << ContractWorld::library() << true;
        QTest::newRow("the five entry points alone") << QStringLiteral(ZORVI_MINIMAL_DRIVER) << false;
    }

    void extensionsAreThereOnlyWhenThePluginHasThem()
    {
        QFETCH(QString, library);
        QFETCH(bool, extended);
        ContractWorld fixture(world());
        WirelessDriver driver(hostedDriver(library));
        QVERIFY(driver.isLoaded());
        QVERIFY(driver.scan());
        QCOMPARE(driver.currentNetwork().has_value(), extended);
        QCOMPARE(driver.canDisconnect(), extended);
        QCOMPARE(driver.disconnect(), extended);
    }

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
        LogCapture log;
        {
            WirelessDriver driver(hostedDriver(library));
            QVERIFY(!driver.scan());
            QVERIFY(driver.associate(ScanRecord(), std::nullopt) != JoinResult::Joined);
            driver.cancelAssociate();
            QVERIFY(!driver.currentNetwork());
            QVERIFY(!driver.disconnect());
        }
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines()[0].contains(logged), qPrintable(log.lines()[0]));
        QVERIFY2(log.lines()[0].contains(library), qPrintable(log.lines()[0]));
    }
};

QTEST_GUILESS_MAIN(TestDriverContract)
#include "test_driver_contract.moc"
