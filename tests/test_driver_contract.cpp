#include "Core/WirelessDriver.h"
#include "support/DelegateFixture.h"
#include "support/LogCapture.h"

#include <QJsonDocument>
#include <QTest>

// What every driver plugin owes Zorvi, checked through the real loader. The world below is the
// simulated radio's; a plugin for a real back end brings a stand-in with the same networks.
class TestDriverContract : public QObject
{
    Q_OBJECT

private:
    static QJsonObject network(const char *json) { return QJsonDocument::fromJson(json).object(); }

    static QJsonArray world()
    {
        return {
            network(R"({"BSSID": "aa:bb:cc:00:00:01", "SSID_STR": "Open Cafe", "SSID": "Open Cafe",
                            "RSSI": -50, "CHANNEL": 6, "NOISE": -92, "AP_MODE": 2})"),
            network(R"({"BSSID": "aa:bb:cc:00:00:02", "SSID_STR": "Home", "SSID": "Home", "RSSI": -40,
                            "CHANNEL": 36, "NOISE": -95, "AP_MODE": 2, "RSN_IE": {"version": 1},
                            "sim": {"passphrase": "right horse"}})"),
            network(R"({"BSSID": "aa:bb:cc:00:00:03", "RSSI": -80, "CHANNEL": 11, "NOISE": -90, "AP_MODE": 1,
                            "WEP": true, "sim": {"passphrase": "old"}})")};
    }

    static QJsonObject scanned(WirelessDriver &driver, const QString &bssid)
    {
        for (const QJsonValue &value : driver.scan().value_or(QJsonArray())) {
            if (value.toObject().value(QLatin1String("BSSID")).toString() == bssid)
                return value.toObject();
        }
        return {};
    }

private slots:
    void scanGivesTheNetworksWithTypedKeysInDriverOrder()
    {
        DelegateFixture fixture;
        fixture.setWorld(world());
        WirelessDriver driver(QStringLiteral(ZORVI_SIM_DRIVER));
        const std::optional<QJsonArray> list = driver.scan();
        QVERIFY(list);
        QCOMPARE(list->size(), 3);
        QStringList order;
        for (const QJsonValue &value : *list) {
            QVERIFY(value.isObject());
            const QJsonObject object = value.toObject();
            order << object.value(QLatin1String("BSSID")).toString();
            for (const char *key : {"RSSI", "CHANNEL", "NOISE", "AP_MODE"})
                QVERIFY2(!object.contains(QLatin1String(key)) || object.value(QLatin1String(key)).isDouble(),
                         key);
            for (const char *key : {"BSSID", "SSID_STR"})
                QVERIFY2(!object.contains(QLatin1String(key)) || object.value(QLatin1String(key)).isString(),
                         key);
            QVERIFY(!object.contains(QLatin1String("WEP")) || object.value(QLatin1String("WEP")).isBool());
        }
        QCOMPARE(order, QStringList({"aa:bb:cc:00:00:01", "aa:bb:cc:00:00:02", "aa:bb:cc:00:00:03"}));
        // The list stays the driver's until the next call: a second scan is a list of its own.
        QCOMPARE(driver.scan(), list);
    }

    void noListIsNoList()
    {
        DelegateFixture fixture;
        fixture.setWorld(world(), QStringLiteral("no-list"));
        WirelessDriver driver(QStringLiteral(ZORVI_SIM_DRIVER));
        QCOMPARE(driver.scan(), std::nullopt);
    }

    void associateAnswersZeroOnlyForAJoin_data()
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

    void associateAnswersZeroOnlyForAJoin()
    {
        QFETCH(QString, bssid);
        QFETCH(QString, passphrase);
        QFETCH(bool, joined);
        DelegateFixture fixture;
        fixture.setWorld(world());
        WirelessDriver driver(QStringLiteral(ZORVI_SIM_DRIVER));
        const QJsonObject target = scanned(driver, bssid);
        QVERIFY(!target.isEmpty());
        const int result =
            driver.associate(target, passphrase.isNull() ? std::nullopt : std::optional<QString>(passphrase));
        QCOMPARE(result == 0, joined);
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
            WirelessDriver driver(library);
            QCOMPARE(driver.scan(), std::nullopt);
            QVERIFY(driver.associate(QJsonObject(), std::nullopt) != 0);
        }
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines()[0].contains(logged), qPrintable(log.lines()[0]));
        QVERIFY2(log.lines()[0].contains(library), qPrintable(log.lines()[0]));
    }
};

QTEST_GUILESS_MAIN(TestDriverContract)
#include "test_driver_contract.moc"
