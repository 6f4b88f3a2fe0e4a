/*
 * Checks how NetworkManager's property values are turned into the keys of a network record:
 * frequency into channel, strength into dBm, SSID bytes into a name, and flags into security keys.
 * Most tests come in pairs, where a function ending in _data fills a table and Qt Test runs its
 * partner once for each row; the column names and types must match the QFETCH lines. The first
 * three pairs call single conversions, while the later tests build whole records, and the security
 * test also passes them through ScanRecord.
 */
#include "Core/ScanRecord.h"
#include "Drivers/networkmanager/AccessPointRecord.h"

#include <QTest>

// How an access point of NetworkManager reads as a network record.
class TestAccessPointRecord : public QObject
{
    Q_OBJECT

private slots:
    // The rows sit at the edges of the bands, where a wrong base or limit shows first.
    void channelOfFrequency_data()
    {
        QTest::addColumn<uint>("frequency");
        QTest::addColumn<int>("channel");
        QTest::newRow("2.4 GHz, first") << 2412u << 1;
        QTest::newRow("2.4 GHz, last of the common ones") << 2472u << 13;
        // 12 MHz above channel 13 instead of 5, so it needs a case of its own.
        QTest::newRow("2.4 GHz, Japan's 14") << 2484u << 14;
        // Counted from 4000 MHz: 920 / 5 = 184. The 5 GHz rows count from 5000: 180 / 5 = 36 and
        // 885 / 5 = 177.
        QTest::newRow("4.9 GHz") << 4920u << 184;
        QTest::newRow("5 GHz, first") << 5180u << 36;
        QTest::newRow("5 GHz, last") << 5885u << 177;
        // The 6 GHz grid counts from 5950, so 5955 is channel 1 and 7115 is 1165 / 5 = 233.
        // Channel 2 lies below that base and cannot come from the same sum.
        QTest::newRow("6 GHz, channel 2 below the grid") << 5935u << 2;
        QTest::newRow("6 GHz, first of the grid") << 5955u << 1;
        QTest::newRow("6 GHz, last") << 7115u << 233;
        // Zero means no channel, both for a missing frequency and for one outside the known bands.
        QTest::newRow("none given") << 0u << 0;
        QTest::newRow("60 GHz, off the bands") << 58320u << 0;
    }

    void channelOfFrequency()
    {
        QFETCH(uint, frequency);
        QFETCH(int, channel);
        QCOMPARE(AccessPointRecord::channelOf(frequency), channel);
    }

    // The expected scale is 0.8 dB for each percent, up from -100 dBm: 50 gives -60, and 33 gives
    // -73.6, which is expected as -74.
    void rssiOfStrength_data()
    {
        QTest::addColumn<uint>("strength");
        QTest::addColumn<int>("rssi");
        QTest::newRow("nothing") << 0u << -100;
        QTest::newRow("half") << 50u << -60;
        QTest::newRow("rounded") << 33u << -74;
        // Stronger than the -40 dBm at which NetworkManager's own scale stops.
        QTest::newRow("full") << 100u << -20;
        // The largest value a byte can hold; anything above 100 has to stop at the top of the
        // scale.
        QTest::newRow("more than full") << 255u << -20;
    }

    void rssiOfStrength()
    {
        QFETCH(uint, strength);
        QFETCH(int, rssi);
        QCOMPARE(AccessPointRecord::rssiOf(strength), rssi);
    }

    // An SSID is bytes without a stated encoding. The rows expect UTF-8 where the whole of it is
    // valid, and otherwise one Latin-1 character for each byte.
    void nameOfSsid_data()
    {
        QTest::addColumn<QByteArray>("ssid");
        QTest::addColumn<QString>("name");
        QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9") << QStringLiteral("Caf\u00e9");
        QTest::newRow("Latin-1") << QByteArray("Caf\xe9") << QStringLiteral("Caf\u00e9");
        // The last byte opens a two-byte sequence that never ends, so the name falls back to
        // Latin-1 and gets no replacement character.
        QTest::newRow("cut inside a UTF-8 sequence") << QByteArray("ab\xc3") << QStringLiteral("ab\u00c3");
        // The mark has to stay in the name. The literal is split because the letters C, a and f
        // are hexadecimal digits and would be read as part of the escape before them.
        QTest::newRow("a leading byte-order mark") << QByteArray("\xef\xbb\xbf"
                                                                 "Caf\xc3\xa9")
                                                   << QStringLiteral("\ufeffCaf\u00e9");
        // The length is given because a plain literal would end at the zero byte.
        QTest::newRow("a zero byte") << QByteArray("a\0b", 3) << QStringView(u"a\0b", 3).toString();
    }

    void nameOfSsid()
    {
        QFETCH(QByteArray, ssid);
        QFETCH(QString, name);
        QCOMPARE(AccessPointRecord::nameOf(ssid), name);
    }

    // In the security words 0x100 stands for a pre-shared key, 0x200 for 802.1X, 0x400 for SAE and
    // 0x800 for OWE; the low bits name the ciphers. The first three truth columns say which keys
    // the record must have, the last two what ScanRecord makes of them.
    void securityKeysFollowTheFlags_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<uint>("wpaFlags");
        QTest::addColumn<uint>("rsnFlags");
        QTest::addColumn<bool>("wep");
        QTest::addColumn<bool>("wpa");
        QTest::addColumn<bool>("rsn");
        // The security word Zorvi keeps, and what it shows
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("shown");
        QTest::newRow("open") << 0u << 0u << 0u << false << false << false << "OPEN"
                              << "OPEN";
        // WEP has no flags of its own: it is the privacy flag with both security words empty.
        QTest::newRow("WEP") << 1u << 0u << 0u << true << false << false << "WEP"
                             << "WEP";
        QTest::newRow("WPA") << 1u << 0x144u << 0u << false << true << false << "WPA"
                             << "WPA";
        QTest::newRow("WPA2") << 1u << 0u << 0x188u << false << false << true << "WPA2"
                              << "WPA2";
        // Both keys are present, and WPA decides the word.
        QTest::newRow("WPA and WPA2") << 1u << 0x144u << 0x188u << false << true << true << "WPA"
                                      << "WPA";
        // The word stays WPA2 for each network that has only the RSN key; the finer difference is
        // in the shown name alone.
        QTest::newRow("WPA3") << 1u << 0u << 0x488u << false << false << true << "WPA2"
                              << "WPA3";
        // 0x588 holds both 0x100 and 0x400, so the name shows both generations.
        QTest::newRow("WPA2/WPA3") << 1u << 0u << 0x588u << false << false << true << "WPA2"
                                   << "WPA2/WPA3";
        QTest::newRow("WPA2 Enterprise") << 1u << 0u << 0x288u << false << false << true << "WPA2"
                                         << "WPA2 Enterprise";
        QTest::newRow("WPA Enterprise") << 1u << 0x244u << 0u << false << true << false << "WPA"
                                        << "WPA Enterprise";
        QTest::newRow("WPA3 Enterprise 192-bit") << 1u << 0u << 0x2288u << false << false << true << "WPA2"
                                                 << "WPA3 Enterprise";
        // The privacy flag is set here, yet the record must have neither WEP nor an RSN key. A
        // rule that took privacy without an RSN key for WEP would fail on this row.
        QTest::newRow("OWE, listed as open") << 1u << 0u << 0x888u << false << false << false << "OPEN"
                                             << "OWE";
        QTest::newRow("open half of an OWE pair") << 0u << 0u << 0x1000u << false << false << false << "OPEN"
                                                  << "OPEN";
    }

    void securityKeysFollowTheFlags()
    {
        QFETCH(uint, flags);
        QFETCH(uint, wpaFlags);
        QFETCH(uint, rsnFlags);
        QFETCH(bool, wep);
        QFETCH(bool, wpa);
        QFETCH(bool, rsn);
        QFETCH(QString, word);
        QFETCH(QString, shown);
        // Only the three flag properties are given, so the conversion also has to cope with the
        // absence of the others.
        const QJsonObject record =
            AccessPointRecord::fromProperties({{QStringLiteral("Flags"), flags},
                                               {QStringLiteral("WpaFlags"), wpaFlags},
                                               {QStringLiteral("RsnFlags"), rsnFlags}});
        // A missing key would read as false too, so this makes sure that the key is there even for
        // networks without WEP.
        QVERIFY(record.value(QLatin1String("WEP")).isBool());
        QCOMPARE(record.value(QLatin1String("WEP")).toBool(), wep);
        QCOMPARE(record.contains(QLatin1String("WPA_IE")), wpa);
        QCOMPARE(record.contains(QLatin1String("RSN_IE")), rsn);
        // Reads the record back the way a scan result is read, which ties the keys written here to
        // the word and name derived from them.
        const ScanRecord scanned = ScanRecord::fromDictionary(record);
        QCOMPARE(scanned.securityWord, word);
        QCOMPARE(scanned.securityName, shown);
    }

    // The record is written as JSON text: whatever the name and address hold comes back as it was.
    void namesAndAddressesSurviveTheText_data()
    {
        QTest::addColumn<QByteArray>("ssid");
        QTest::addColumn<QString>("address");
        // The addresses in this table are mostly not real ones: the text must come through
        // unchanged whatever it is.
        QTest::newRow("quotes and backslashes") << QByteArray("\"Flat\" \\3\\") << QStringLiteral("a\"b\\c");
        QTest::newRow("control characters")
            << QByteArray("a\nb\tc\rd\x01\x1f\x7f", 10) << QStringLiteral("\n");
        QTest::newRow("a zero byte") << QByteArray("a\0b", 3) << QStringLiteral("AA:BB:CC:00:00:01");
        QTest::newRow("four-byte UTF-8 and a line separator")
            << QByteArray("Caf\xc3\xa9 \xf0\x9f\x93\xb6 \xe2\x80\xa8") << QString();
        QTest::newRow("byte-order marks")
            << QByteArray("\xef\xbb\xbfHome\xef\xbb\xbf") << QString(QChar(0xfeff));
        // Invalid as UTF-8, so it takes the Latin-1 way, and its last two bytes are a quote and a
        // backslash that JSON has to escape.
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe\x22\x5c") << QStringLiteral("02:00:00:00:00:01");
    }

    void namesAndAddressesSurviveTheText()
    {
        QFETCH(QByteArray, ssid);
        QFETCH(QString, address);
        const QJsonObject record = AccessPointRecord::fromProperties(
            {{QStringLiteral("Ssid"), ssid}, {QStringLiteral("HwAddress"), address}});
        // The expected name comes from nameOf() itself, so this shows only that the record keeps
        // it; nameOfSsid() settles what the name should be.
        QCOMPARE(record.value(QLatin1String("SSID_STR")).toString(), AccessPointRecord::nameOf(ssid));
        QCOMPARE(record.value(QLatin1String("SSID")).toString(), AccessPointRecord::nameOf(ssid));
        QCOMPARE(record.value(QLatin1String("BSSID")).toString(), address);
    }

    // An empty SSID must leave both name keys out, not store empty text, while the address is
    // still kept.
    void aHiddenNetworkHasNoName()
    {
        const QJsonObject record = AccessPointRecord::fromProperties(
            {{QStringLiteral("Ssid"), QByteArray()},
             {QStringLiteral("HwAddress"), QStringLiteral("AA:BB:CC:00:00:05")}});
        QVERIFY(!record.contains(QLatin1String("SSID_STR")));
        QVERIFY(!record.contains(QLatin1String("SSID")));
        QCOMPARE(record.value(QLatin1String("BSSID")).toString(), QStringLiteral("AA:BB:CC:00:00:05"));
    }
};

// Runs without a GUI application, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestAccessPointRecord)
#include "test_access_point_record.moc"
