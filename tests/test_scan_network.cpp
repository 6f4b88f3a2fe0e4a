#include "Core/ScanRecord.h"
#include "support/DelegateFixture.h"
#include "support/LogCapture.h"

#include <QJsonDocument>
#include <QTest>

// The scan as the network list shows it: security words, known and ignored networks, the
// display filter and the order.
class TestScanNetwork : public QObject
{
    Q_OBJECT

private:
    // "name|type" for each record, in list order.
    static QStringList summary(const QList<SingleNetwork> &networks)
    {
        // OPEN_NETWORK() holds the security word for secured networks too, so a line reads
        // "wpa2|WPA2|3" or "wep false|OPEN|2". Comparing whole lists of such lines checks order,
        // word and group at once.
        QStringList lines;
        for (const SingleNetwork &network : networks)
            lines << network.SSID_STR() + u'|' + network.OPEN_NETWORK() + u'|' +
                         QString::number(network.network_type_flg());
        return lines;
    }

    static void setDisplay(DelegateFixture &fixture, const QString &flags)
    {
        // The flags text needs at least three characters, in the order open, secure, ad-hoc. "110"
        // shows open and secured networks and hides ad-hoc ones.
        fixture.database.exec(
            QStringLiteral("update setup_tab set display_open_network=%1, display_secure_network=%2, "
                           "display_ad_hoc=%3")
                .arg(flags[0])
                .arg(flags[1])
                .arg(flags[2]));
        // The delegate keeps the settings it loaded last, so without this reload the scan would
        // still filter by the old flags.
        fixture.delegate.getSetupDataFromDB();
    }

private slots:
    void listsWhatTheSettingsAndSavedNetworksAllow_data()
    {
        QTest::addColumn<QByteArray>("networks");
        QTest::addColumn<QStringList>("known"); // "MAC", or "MAC=name=security"
        QTest::addColumn<QStringList>("ignored");
        QTest::addColumn<QString>("display"); // open, secure, ad-hoc
        QTest::addColumn<QStringList>("expected");

        // A WEP value of true wins over the rest, then the presence of WPA_IE, then that of
        // RSN_IE. Presence is enough: an empty object or a plain 1 counts, while WEP set to false
        // leaves the network open. With both elements present the word is WPA.
        QTest::newRow("security words")
            << QByteArray(R"([{"SSID_STR": "wep", "BSSID": "01", "WEP": true, "RSSI": -50},
                              {"SSID_STR": "wep false", "BSSID": "02", "WEP": false, "RSSI": -51},
                              {"SSID_STR": "wpa", "BSSID": "03", "WPA_IE": {}, "RSSI": -52},
                              {"SSID_STR": "wpa2", "BSSID": "04", "RSN_IE": 1, "RSSI": -53},
                              {"SSID_STR": "both", "BSSID": "05", "WPA_IE": {}, "RSN_IE": {}, "RSSI": -54},
                              {"SSID_STR": "wep beats wpa", "BSSID": "06", "WEP": true, "WPA_IE": {}, "RSSI": -55}])")
            << QStringList() << QStringList() << "110"
            << QStringList{"wep false|OPEN|2", "wep|WEP|3",  "wpa|WPA|3",
                           "wpa2|WPA2|3",      "both|WPA|3", "wep beats wpa|WEP|3"};
        // The letter case of a scanned address does not matter but that of the saved one does:
        // scanned aa:01 finds the entry AA:01, while the entry aa:05 is not found even by a
        // scanned aa:05, which stays in group 3. Being ignored outweighs being known, so aa:04 is
        // missing from the result.
        QTest::newRow("known, ignored, both, lower-case entry")
            << QByteArray(R"([{"SSID_STR": "known secured", "BSSID": "aa:01", "RSN_IE": {}, "RSSI": -90},
                              {"SSID_STR": "known open", "BSSID": "AA:02", "RSSI": -91},
                              {"SSID_STR": "ignored", "BSSID": "aa:03", "RSSI": -10},
                              {"SSID_STR": "known and ignored", "BSSID": "aa:04", "RSSI": -10},
                              {"SSID_STR": "stored lower case", "BSSID": "aa:05", "RSN_IE": {}, "RSSI": -20}])")
            << QStringList{"AA:01", "AA:02", "AA:04", "aa:05"} << QStringList{"AA:03", "AA:04"} << "110"
            << QStringList{"known secured|WPA2|0", "known open|OPEN|1", "stored lower case|WPA2|3"};
        // Address, name and security must agree before a network counts as known. Here aa:01
        // differs in name, aa:02 is WEP and aa:03 is open instead of WPA2, so they fall into
        // groups 3, 3 and 2.
        QTest::newRow("a copied MAC address under another name or security is not known")
            << QByteArray(R"([{"SSID_STR": "Totally Different", "BSSID": "aa:01", "RSN_IE": {}, "RSSI": -40},
                              {"SSID_STR": "Home Net", "BSSID": "aa:02", "WEP": true, "RSSI": -41},
                              {"SSID_STR": "Home Net", "BSSID": "aa:03", "RSSI": -42}])")
            << QStringList{"AA:01=Home Net=WPA2", "AA:02=Home Net=WPA2", "AA:03=Home Net=WPA2"}
            << QStringList() << "110"
            << QStringList{"Home Net|OPEN|2", "Totally Different|WPA2|3", "Home Net|WEP|3"};
        // The group decides before the signal does: the known network at -90 stands above the
        // unknown one at -50. Within group 3, -50 comes before -70.
        QTest::newRow("groups, strongest first within each")
            << QByteArray(R"([{"SSID_STR": "secured -70", "BSSID": "01", "RSN_IE": {}, "RSSI": -70},
                              {"SSID_STR": "secured -50", "BSSID": "02", "RSN_IE": {}, "RSSI": -50},
                              {"SSID_STR": "known open -90", "BSSID": "03", "RSSI": -90}])")
            << QStringList{"03"} << QStringList() << "110"
            << QStringList{"known open -90|OPEN|1", "secured -50|WPA2|3", "secured -70|WPA2|3"};
        // The sort has to be stable. The three networks at -60 stay in the order c, a, b as
        // delivered, neither sorted by name nor reversed, and only the one at -30 moves ahead.
        QTest::newRow("ties keep the driver's order")
            << QByteArray(
                   R"([{"SSID_STR": "c", "BSSID": "01", "RSSI": -60}, {"SSID_STR": "a", "BSSID": "02", "RSSI": -60},
                              {"SSID_STR": "b", "BSSID": "03", "RSSI": -60}, {"SSID_STR": "strong", "BSSID": "04", "RSSI": -30}])")
            << QStringList() << QStringList() << "110"
            << QStringList{"strong|OPEN|2", "c|OPEN|2", "a|OPEN|2", "b|OPEN|2"};
        // AP_MODE 1 marks the ad-hoc networks in these rows; mode 2 and a missing mode are treated
        // as ordinary access points.
        const QByteArray adHoc = R"([{"SSID_STR": "adhoc open", "BSSID": "01", "AP_MODE": 1, "RSSI": -40},
                                     {"SSID_STR": "adhoc wep", "BSSID": "02", "AP_MODE": 1, "WEP": true, "RSSI": -41},
                                     {"SSID_STR": "ap open", "BSSID": "03", "AP_MODE": 2, "RSSI": -42},
                                     {"SSID_STR": "no mode", "BSSID": "04", "RSSI": -43}])";
        QTest::newRow("ad-hoc shown by its own flag") << adHoc << QStringList() << QStringList() << "001"
                                                      << QStringList{"adhoc open|OPEN|2", "adhoc wep|WEP|3"};
        QTest::newRow("ad-hoc hidden though open is shown")
            << adHoc << QStringList() << QStringList() << "100"
            << QStringList{"ap open|OPEN|2", "no mode|OPEN|2"};
        QTest::newRow("every flag off") << adHoc << QStringList() << QStringList() << "000" << QStringList();
        // A stored 2 is not zero, yet it hides the networks: the display flags are compared with
        // 1.
        QTest::newRow("flags count only when 1")
            << adHoc << QStringList() << QStringList() << "222" << QStringList();
        // Without a name the list shows [hidden], and a missing RSSI does not drop the record. The
        // open one comes first because group 2 precedes group 3, although the driver sent it
        // second.
        QTest::newRow("hidden and missing keys")
            << QByteArray(R"([{"BSSID": "01", "RSN_IE": {}}, {"BSSID": "02"}])") << QStringList()
            << QStringList() << "110" << QStringList{"[hidden]|OPEN|2", "[hidden]|WPA2|3"};
        QJsonArray codeLike;
        const QStringList names{QStringLiteral("%@ %s %n %1"), QStringLiteral("<b>x</b><img src=x>"),
                                QStringLiteral("x'); drop table known_list; --")};
        // The signal falls with the index (0, -1, -2), so sorting by strength keeps the names in
        // the order the expected list uses.
        for (qsizetype index = 0; index < names.size(); ++index)
            codeLike.append(
                QJsonObject{{"SSID_STR", names[index]}, {"BSSID", QString::number(index)}, {"RSSI", -index}});
        QTest::newRow("names that look like code come out unchanged")
            << QJsonDocument(codeLike).toJson() << QStringList() << QStringList() << "110"
            << QStringList{names[0] + QStringLiteral("|OPEN|2"), names[1] + QStringLiteral("|OPEN|2"),
                           names[2] + QStringLiteral("|OPEN|2")};
    }

    void listsWhatTheSettingsAndSavedNetworksAllow()
    {
        QFETCH(QByteArray, networks);
        QFETCH(QStringList, known);
        QFETCH(QStringList, ignored);
        QFETCH(QString, display);
        QFETCH(QStringList, expected);

        DelegateFixture fixture;
        fixture.setWorld(QJsonDocument::fromJson(networks).array());
        // Each known entry as saved for the network of its MAC address, unless it says otherwise.
        for (const QString &entry : known) {
            // "AA:01=Home Net=WPA2" splits into three parts. A bare address gives one part, and
            // the two value() calls below then fall back to the scanned name and security word.
            const QStringList parts = entry.split(u'=');
            const QString &mac = parts[0];
            ScanRecord saved;
            for (const QJsonValue &network : QJsonDocument::fromJson(networks).array()) {
                // Ignoring case here lets the entry "AA:01" borrow name and security from the
                // network "aa:01". The entry itself is saved in the case the row gives, which the
                // lower-case row depends on.
                if (network[u"BSSID"].toString().compare(mac, Qt::CaseInsensitive) == 0)
                    saved = ScanRecord::fromDictionary(network.toObject());
            }
            fixture.delegate.addToKnownList(mac, parts.value(1, saved.displayName()),
                                            parts.value(2, saved.securityWord), std::nullopt);
        }
        // The name "n" and the word WPA2 match none of the ignored networks in the rows, so the
        // rows also show that ignoring goes by the address alone.
        for (const QString &mac : ignored)
            fixture.delegate.savedNetworks().ignore(mac, QStringLiteral("n"), QStringLiteral("WPA2"),
                                                    QStringLiteral("2026-01-01 00:00:00"));
        setDisplay(fixture, display);
        QCOMPARE(summary(fixture.scan()), expected);
    }

    void recordCarriesTheDriverValuesAndIsLogged()
    {
        DelegateFixture fixture;
        fixture.setWorld(
            QJsonDocument::fromJson(R"([{"SSID_STR": "Caf\u00e9\n%@", "SSID": "x", "BSSID": "aB:cd:01",
                                                      "RSSI": -67, "CHANNEL": 149, "NOISE": -93, "AP_MODE": 2}])")
                .array());
        fixture.delegate.getSetupDataFromDB();
        // Capturing starts after the settings are loaded, so the count of one line below covers
        // the scan alone.
        LogCapture log;
        const QList<SingleNetwork> networks = fixture.scan();
        QCOMPARE(networks.size(), 1);
        const SingleNetwork &network = networks[0];
        // The name comes from "SSID_STR", not from the "x" under "SSID", and SSID() and SSID_STR()
        // return the same text.
        QCOMPARE(network.SSID(), QStringLiteral("Café\n%@"));
        QCOMPARE(network.SSID_STR(), network.SSID());
        QCOMPARE(network.BSSID(), QStringLiteral("aB:cd:01"));
        QCOMPARE(network.RSSI(), -67);
        QCOMPARE(network.CHANNEL(), 149);
        QCOMPARE(network.NOISE(), -93);
        QCOMPARE(network.AP_MODE(), 2);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines()[0].startsWith(QStringLiteral("known {")));
        // The line break in the name is logged as the four characters \x0a, so one network stays
        // on one log line, and %@ passes through as plain text.
        QVERIFY2(log.lines()[0].contains(QStringLiteral("Café\\x0a%@")), qPrintable(log.lines()[0]));
    }

    void nothingFoundIsAnEmptyListAtStartUp_data()
    {
        QTest::addColumn<QByteArray>("world");
        QTest::newRow("no networks") << QByteArray(R"({"scan": "ok", "networks": []})");
        QTest::newRow("no list") << QByteArray(R"({"scan": "no-list"})");
        QTest::newRow("not json") << QByteArray("{ nope");
    }

    void nothingFoundIsAnEmptyListAtStartUp()
    {
        QFETCH(QByteArray, world);
        DelegateFixture fixture;
        fixture.setWorldText(world);
        fixture.delegate.setZorviList({SingleNetwork(QStringLiteral("stale"), {}, QStringLiteral("OPEN"),
                                                     QStringLiteral("OPEN"), 0, 0, 0, 0, 2)});
        fixture.delegate.applicationDidFinishLaunching();
        fixture.settle();
        QVERIFY(fixture.delegate.zorviList().isEmpty());
    }

    void unopenableDatabaseMarksNothing()
    {
        DelegateFixture fixture;
        fixture.setWorld(
            QJsonDocument::fromJson(R"([{"SSID_STR": "n", "BSSID": "01", "RSN_IE": {}}])").array());
        // With the file in place this entry matches address, name and security, and the network
        // would be in group 0. The 3 expected below therefore comes from the lost file.
        fixture.delegate.addToKnownList(QStringLiteral("01"), QStringLiteral("n"), QStringLiteral("WPA2"),
                                        std::nullopt);
        fixture.delegate.getSetupDataFromDB();
        QFile::remove(fixture.delegate.getDBPath());
        // The settings were loaded before the file went: the network is listed, but not as known.
        QCOMPARE(summary(fixture.scan()), QStringList{"n|WPA2|3"});
    }
};

QTEST_GUILESS_MAIN(TestScanNetwork)
#include "test_scan_network.moc"
