/*
 * Checks the steps from the kernel's raw bytes to the driver's JSON records, each on its own.
 * Information elements give a name, a security type and key management suites; a netlink scan
 * entry gives an access point built on those; several readings are merged by address; and
 * NetworkRecords::build joins the result with iwd's networks. The static helpers assemble the
 * input bytes in the layouts that the parsers expect, so that a row can also break them at a
 * chosen place. The tests share no state and can run in any order.
 */
#include "Drivers/iwd/InformationElements.h"
#include "Drivers/iwd/NetlinkScanCache.h"
#include "Drivers/iwd/NetworkRecords.h"

#include <QTest>

#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <cstring>

// How the iwd driver reads the kernel's scan cache, and how it makes records of iwd's networks
// with what the cache adds.
class TestIwdScanRecords : public QObject
{
    Q_OBJECT

private:
    // Lays out one information element: an id byte, a length byte, the body. element(0, "Home") is
    // 00 04 48 6f 6d 65. The length has a single byte, so a body may have at most 255.
    static QByteArray element(int id, const QByteArray &body)
    {
        return QByteArray(1, char(id)) + QByteArray(1, char(body.size())) + body;
    }

    // An RSN element body: version 1, CCMP group and pairwise, the given key management suites.
    static QByteArray rsn(std::initializer_list<int> suites)
    {
        QByteArray body = QByteArray::fromHex("0100"
                                              "000fac04"
                                              "0100"
                                              "000fac04");
        // The suite count is 16 bits, low byte first, so a zero high byte follows it. For rsn({2})
        // the body comes to 18 bytes: 2 for the version, 4 for the group cipher, 2 + 4 for the
        // pairwise one and 2 + 4 for key management. The optional fields that may follow are left
        // out.
        body.append(char(suites.size())).append('\0');
        for (int suite : suites)
            body.append(QByteArray::fromHex("000fac")).append(char(suite));
        return element(48, body);
    }

    // The older WPA element travels as a vendor element, id 221, and is told from others by its
    // first four bytes, 00 50 f2 01. The rest is laid out as in RSN, but the suites carry the
    // prefix 00 50 f2. It names TKIP as cipher and one key management suite.
    static QByteArray wpa(int suite)
    {
        return element(221, QByteArray::fromHex("0050f201"
                                                "0100"
                                                "0050f202"
                                                "0100"
                                                "0050f202"
                                                "0100"
                                                "0050f2") +
                                QByteArray(1, char(suite)));
    }

    // Builds one netlink attribute: a four-byte header, the payload, then zeros up to a multiple
    // of four. The length in the header counts header and payload but not the padding: a six-byte
    // address gives length 10 and takes 12 bytes. Without the padding, the next attribute would
    // start at the wrong place.
    static QByteArray attribute(uint16_t type, const QByteArray &payload)
    {
        nlattr header{uint16_t(NLA_HDRLEN + payload.size()), type};
        QByteArray bytes(reinterpret_cast<const char *>(&header), sizeof header);
        bytes.append(payload);
        bytes.append(QByteArray(NLA_ALIGN(payload.size()) - payload.size(), '\0'));
        return bytes;
    }

    // Gives the value's bytes in the host's order, which is how netlink carries numbers. The type
    // chosen sets the payload's size, and a test below relies on that to send a number too short.
    template <typename Number> static QByteArray number(Number value)
    {
        return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
    }

    static KernelAccessPoint kernelEntry(const char *address, const char *name, const char *type,
                                         int frequency, int signal)
    {
        KernelAccessPoint entry;
        entry.address = QString::fromLatin1(address);
        entry.name = QString::fromUtf8(name);
        entry.type = QString::fromLatin1(type);
        entry.frequency = frequency;
        entry.signal = signal;
        return entry;
    }

    // Collects one key's value from each record as text, so numbers compare as "36". A record
    // without the key gives an empty string, which keeps the list in step with the records.
    static QStringList keysOf(const QJsonArray &records, const char *key)
    {
        QStringList values;
        for (const QJsonValue &record : records)
            values << record.toObject().value(QLatin1String(key)).toVariant().toString();
        return values;
    }

private slots:
    void elementsGiveTheNameAndIwdsType_data()
    {
        QTest::addColumn<QByteArray>("elements");
        QTest::addColumn<bool>("privacy");
        QTest::addColumn<QByteArray>("ssid");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("wpaOnly");
        QTest::addColumn<QStringList>("keyManagement");
        const QByteArray name = element(0, "Home");
        const QByteArray home("Home");
        const QStringList none;
        QTest::newRow("open") << name << false << home << "open" << false << none;
        // The privacy bit alone says that there is encryption but not which; with neither RSN nor
        // WPA present it is taken as WEP.
        QTest::newRow("WEP: privacy, no RSN") << name << true << home << "wep" << false << none;
        QTest::newRow("WPA2 personal")
            << name + rsn({2}) << true << home << "psk" << false << QStringList{"PSK"};
        QTest::newRow("WPA3 personal (SAE)")
            << name + rsn({8}) << true << home << "psk" << false << QStringList{"SAE"};
        // Suites 2, 4 and 6 are PSK, its fast transition form and its SHA-256 form, all reported
        // as PSK. Suite 8 is SAE. Each label appears once, in the order first met.
        QTest::newRow("WPA2/WPA3 mixed, FT and SHA-256 as one")
            << name + rsn({2, 4, 8, 6}) << true << home << "psk" << false << QStringList{"PSK", "SAE"};
        QTest::newRow("enterprise") << name + rsn({1}) << true << home << "8021x" << false
                                    << QStringList{"802.1X"};
        QTest::newRow("enterprise, FT")
            << name + rsn({3, 5}) << true << home << "8021x" << false << QStringList{"802.1X"};
        QTest::newRow("WPA3 enterprise 192-bit")
            << name + rsn({12}) << true << home << "8021x" << false << QStringList{"SUITE-B-192"};
        QTest::newRow("OWE is open to iwd")
            << name + rsn({18}) << true << home << "open" << false << QStringList{"OWE"};
        // A suite the parser does not know adds no label, but the network is still protected by
        // RSN, so its type falls to psk and not to open or wep.
        QTest::newRow("an unknown suite alone") << name + rsn({99}) << true << home << "psk" << false << none;
        QTest::newRow("WPA alone") << name + wpa(2) << true << home << "psk" << true << QStringList{"PSK"};
        // The WPA element says enterprise here and the RSN element personal. RSN's answer has to
        // win whatever comes first, and wpaOnly stays false.
        QTest::newRow("WPA and RSN: RSN's suites")
            << name + wpa(1) + rsn({2}) << true << home << "psk" << false << QStringList{"PSK"};
        // Some access points hide their name by sending zeros of the same length. That has to read
        // as no name, not as a name of four NUL characters.
        QTest::newRow("hidden: zero bytes")
            << element(0, QByteArray(4, '\0')) << false << QByteArray() << "open" << false << none;
        QTest::newRow("hidden: empty") << element(0, {}) << false << QByteArray() << "open" << false << none;
        // From the air, anything: lengths that run past the end are read no further.
        QTest::newRow("element longer than the rest")
            << name + QByteArray("\x30\xff\x01", 3) << true << home << "wep" << false << none;
        // After the group cipher comes a pairwise count of 0x7fff with nothing behind it. The
        // element itself fits, so the network still counts as RSN, but no suite can be read.
        QTest::newRow("RSN cut in its suite counts")
            << name + element(48, QByteArray::fromHex("0100000fac04ff7f")) << true << home << "psk" << false
            << none;
        // The count says nine key management suites and only one follows. That one is still used,
        // and reading stops at the end of the element.
        QTest::newRow("RSN counting more suites than it has")
            << name + element(48, QByteArray::fromHex("0100000fac040100000fac040900000fac02")) << true << home
            << "psk" << false << QStringList{"PSK"};
        QTest::newRow("nothing at all") << QByteArray() << false << QByteArray() << "open" << false << none;
        QTest::newRow("one stray byte")
            << QByteArray(1, '\0') << false << QByteArray() << "open" << false << none;
    }

    void elementsGiveTheNameAndIwdsType()
    {
        QFETCH(QByteArray, elements);
        QFETCH(bool, privacy);
        QFETCH(QByteArray, ssid);
        QFETCH(QString, type);
        QFETCH(bool, wpaOnly);
        QFETCH(QStringList, keyManagement);
        const InformationElements parsed = InformationElements::parse(elements, privacy);
        QCOMPARE(parsed.ssid, ssid);
        QCOMPARE(parsed.type, type);
        QCOMPARE(parsed.wpaOnly, wpaOnly);
        QCOMPARE(parsed.keyManagement, keyManagement);
    }

    // Within a band the channel is the distance from a base in steps of 5 MHz: from 2407 at 2.4
    // GHz, 4000 at 4.9 GHz, 5000 at 5 GHz and 5950 at 6 GHz. So 5180 gives (5180 - 5000) / 5 = 36,
    // and 7115 gives 233.
    void channelOfFrequency_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("channel"); // 0: none
        QTest::newRow("2.4 GHz, first") << 2412 << 1;
        QTest::newRow("2.4 GHz, 13") << 2472 << 13;
        // Channel 14 lies off the grid. By the 2.4 GHz formula it would be at 2477, which the next
        // row expects to be no channel at all.
        QTest::newRow("2.4 GHz, Japan's 14") << 2484 << 14;
        QTest::newRow("between 13 and 14") << 2477 << 0;
        QTest::newRow("4.9 GHz") << 4920 << 184;
        QTest::newRow("5 GHz, first") << 5180 << 36;
        QTest::newRow("5 GHz, last") << 5885 << 177;
        // This one needs a case of its own: the 5 GHz formula would make it 187, and it lies below
        // the 6 GHz base.
        QTest::newRow("6 GHz, channel 2 below the grid") << 5935 << 2;
        QTest::newRow("6 GHz, first of the grid") << 5955 << 1;
        QTest::newRow("6 GHz, last") << 7115 << 233;
        QTest::newRow("60 GHz, off the bands") << 58320 << 0;
    }

    void channelOfFrequency()
    {
        QFETCH(int, frequency);
        QFETCH(int, channel);
        QCOMPARE(NetworkRecords::channelOf(frequency).value_or(0), channel);
    }

    void aScanDumpEntryGivesTheAccessPoint()
    {
        // The signal is in hundredths of a dBm, so -4700 has to come out as -47. In the
        // capability, 0x0010 is the privacy bit. The single byte e9 in the name is not valid
        // UTF-8, and the expected text reads it as Latin-1.
        const QByteArray bss =
            attribute(NL80211_BSS_BSSID, QByteArray::fromHex("aabbcc000002")) +
            attribute(NL80211_BSS_FREQUENCY, number<uint32_t>(5180)) +
            attribute(NL80211_BSS_SIGNAL_MBM, number<int32_t>(-4700)) +
            attribute(NL80211_BSS_CAPABILITY, number<uint16_t>(0x0011)) +
            attribute(NL80211_BSS_STATUS, number<uint32_t>(NL80211_BSS_STATUS_ASSOCIATED)) +
            attribute(NL80211_BSS_INFORMATION_ELEMENTS, element(0, "Caf\xe9") + rsn({2}));
        const std::optional<KernelAccessPoint> entry = NetlinkScanCache::accessPointOf(bss);
        QVERIFY(entry);
        QCOMPARE(entry->address, QStringLiteral("aa:bb:cc:00:00:02"));
        QCOMPARE(entry->frequency, 5180);
        QCOMPARE(entry->signal, -47);
        QCOMPARE(entry->name, QStringLiteral("Caf\u00e9"));
        QCOMPARE(entry->type, QStringLiteral("psk"));
        QVERIFY(entry->associated);
    }

    void aMalformedScanDumpEntryIsReadNoFurther_data()
    {
        QTest::addColumn<QByteArray>("bss");
        QTest::addColumn<bool>("read");
        const QByteArray address = attribute(NL80211_BSS_BSSID, QByteArray::fromHex("aabbcc000002"));
        // An entry is of no use without an address, as readings are merged by it, so none is
        // returned.
        QTest::newRow("no address") << attribute(NL80211_BSS_FREQUENCY, number<uint32_t>(2412)) << false;
        QTest::newRow("an address of five bytes")
            << attribute(NL80211_BSS_BSSID, QByteArray::fromHex("aabbcc0000")) << false;
        // Overwrites the low byte of the length on a little-endian host: the attribute claims 200
        // bytes where the whole entry has 20. Reading stops there, so the address behind it is
        // never reached.
        QByteArray overlong = attribute(NL80211_BSS_FREQUENCY, number<uint32_t>(2412));
        overlong[0] = char(200);
        QTest::newRow("an attribute longer than the entry, before the address")
            << overlong + address << false;
        // A length of 2, on a little-endian host, is less than the four bytes of the header
        // itself, so no payload can be worked out from it.
        QTest::newRow("an attribute shorter than its header")
            << QByteArray::fromHex("0200") + address << false;
        // Here the attribute is well formed and only its payload has the wrong size. It is passed
        // over and the walk goes on to the address, so there is an entry, without a frequency.
        QTest::newRow("a frequency of two bytes, then the address")
            << attribute(NL80211_BSS_FREQUENCY, number<uint16_t>(2412)) + address << true;
    }

    void aMalformedScanDumpEntryIsReadNoFurther()
    {
        QFETCH(QByteArray, bss);
        QFETCH(bool, read);
        const std::optional<KernelAccessPoint> entry = NetlinkScanCache::accessPointOf(bss);
        QCOMPARE(entry.has_value(), read);
        if (entry)
            QVERIFY(!entry->frequency);
    }

    void readingsDuringAScanAddUp_data()
    {
        QTest::addColumn<QList<QList<KernelAccessPoint>>>("readings");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QList<int>>("strengths");
        const KernelAccessPoint home = kernelEntry("aa:bb:cc:00:00:01", "Home", "psk", 2412, -45);
        const KernelAccessPoint cafe = kernelEntry("aa:bb:cc:00:00:02", "Cafe", "open", 2437, -30);
        const KernelAccessPoint twin = kernelEntry("aa:bb:cc:00:00:09", "Twins", "psk", 5180, -20);
        // What the real kernel gave under iwd 2.3: each band's results as its part of the scan
        // ended, the 6 GHz part finding nothing and leaving the cache empty.
        QTest::newRow("band by band, the last one empty")
            << QList<QList<KernelAccessPoint>>{{home, cafe}, {twin}, {}}
            << QStringList{"aa:bb:cc:00:00:01", "aa:bb:cc:00:00:02", "aa:bb:cc:00:00:09"}
            << QList<int>{-45, -30, -20};
        // Same address, stronger signal. The later reading replaces the entry in its old place:
        // Home stays first although the second reading lists it last.
        KernelAccessPoint nearer = home;
        nearer.signal = -35;
        QTest::newRow("read again: as the later reading has it")
            << QList<QList<KernelAccessPoint>>{{home, cafe}, {cafe, nearer}}
            << QStringList{"aa:bb:cc:00:00:01", "aa:bb:cc:00:00:02"} << QList<int>{-35, -30};
        QTest::newRow("nothing heard")
            << QList<QList<KernelAccessPoint>>{{}, {}} << QStringList{} << QList<int>{};
    }

    void readingsDuringAScanAddUp()
    {
        QFETCH(QList<QList<KernelAccessPoint>>, readings);
        QFETCH(QStringList, addresses);
        QFETCH(QList<int>, strengths);
        // Carried from one reading to the next: gather() adds new addresses to it and updates
        // known ones, and an empty reading removes nothing.
        QList<KernelAccessPoint> gathered;
        for (const QList<KernelAccessPoint> &reading : readings)
            NetlinkScanCache::gather(gathered, reading);
        QStringList gatheredAddresses;
        QList<int> gatheredSignals;
        for (const KernelAccessPoint &accessPoint : gathered) {
            gatheredAddresses << accessPoint.address;
            gatheredSignals << accessPoint.signal.value_or(0);
        }
        QCOMPARE(gatheredAddresses, addresses);
        QCOMPARE(gatheredSignals, strengths);
    }

    // With no addresses from iwd, build() has to find a network's access points by name and type
    // together. Five kernel entries go in and three records come out: the open Home and the
    // network Other match nothing in iwd's list.
    void theKernelsEntriesBecomeTheNetworksAccessPoints()
    {
        // iwd 2.3: a network's access points are the kernel's of the same name and type.
        const QList<IwdNetwork> networks{{"/net/connman/iwd/0/4/486f6d65_psk", "Home", "psk", -4000, {}},
                                         {"/net/connman/iwd/0/4/4f6c64_psk", "Old", "psk", -6000, {}}};
        const QList<KernelAccessPoint> kernel{
            kernelEntry("aa:bb:cc:00:00:02", "Home", "psk", 2412, -55),
            kernelEntry("aa:bb:cc:00:00:03", "Home", "open", 2437, -30),
            [] {
                // Upper case on purpose: the record is expected with the address in lower case.
                KernelAccessPoint mixed = kernelEntry("AA:BB:CC:00:00:04", "Home", "psk", 5180, -41);
                mixed.keyManagement = {"PSK", "SAE"};
                return mixed;
            }(),
            kernelEntry("aa:bb:cc:00:00:05", "Other", "psk", 5200, -20),
            [] {
                KernelAccessPoint old = kernelEntry("aa:bb:cc:00:00:06", "Old", "psk", 2462, -61);
                // An access point with WPA alone has its type under WPA_IE, and RSN_IE stays
                // empty; for the others it is the reverse.
                old.wpaOnly = true;
                return old;
            }(),
        };
        const QJsonArray records = NetworkRecords::build(networks, {}, kernel);
        // Each network's strongest first, by the kernel's signal; the open twin is another network.
        QCOMPARE(keysOf(records, "BSSID"),
                 QStringList({"aa:bb:cc:00:00:04", "aa:bb:cc:00:00:02", "aa:bb:cc:00:00:06"}));
        QCOMPARE(keysOf(records, "CHANNEL"), QStringList({"36", "1", "11"}));
        QCOMPARE(keysOf(records, "RSSI"), QStringList({"-41", "-55", "-61"}));
        QCOMPARE(keysOf(records, "SSID_STR"), QStringList({"Home", "Home", "Old"}));
        QCOMPARE(keysOf(records, "IWD_NETWORK"),
                 QStringList({networks[0].path, networks[0].path, networks[1].path}));
        QCOMPARE(keysOf(records, "RSN_IE"), QStringList({"psk", "psk", ""}));
        QCOMPARE(keysOf(records, "WPA_IE"), QStringList({"", "", "psk"}));
        QCOMPARE(keysOf(records, "IWD_MADE_UP_BSSID"), QStringList({"", "", ""}));
        // Which kind of psk it is, where the kernel's elements say.
        QCOMPARE(records[0].toObject().value(QLatin1String("KEY_MGMT")),
                 QJsonValue(QJsonArray{"PSK", "SAE"}));
        // iwd's type psk covers both PSK and SAE, so without suites from the kernel the key is
        // left out rather than guessed.
        QVERIFY(!records[1].toObject().contains(QLatin1String("KEY_MGMT")));
    }

    // When iwd names the addresses itself, its list decides which records there are, and the
    // kernel only adds channel and signal. The match must ignore case, since iwd's first address
    // is in upper case.
    void iwdsOwnAddressesComeFirstAndTheKernelFillsIn()
    {
        const QList<IwdNetwork> networks{{"/net/connman/iwd/0/4/486f6d65_psk",
                                          "Home",
                                          "psk",
                                          -4000,
                                          {"AA:BB:CC:00:00:02", "aa:bb:cc:00:00:12"}}};
        // The kernel knows one of the two, and a third iwd does not count as the network's.
        const QList<KernelAccessPoint> kernel{kernelEntry("aa:bb:cc:00:00:12", "Home", "psk", 5745, -35),
                                              kernelEntry("aa:bb:cc:00:00:22", "Home", "psk", 2412, -60)};
        // The address the kernel lacks falls back on the network's own strength, -4000 or -40 dBm,
        // and has no channel. The other has the kernel's -35 and channel (5745 - 5000) / 5 = 149,
        // and so comes first.
        const QJsonArray records = NetworkRecords::build(networks, {}, kernel);
        QCOMPARE(keysOf(records, "BSSID"), QStringList({"aa:bb:cc:00:00:12", "aa:bb:cc:00:00:02"}));
        QCOMPARE(keysOf(records, "CHANNEL"), QStringList({"149", ""}));
        QCOMPARE(keysOf(records, "RSSI"), QStringList({"-35", "-40"}));
    }

    // A network with no known access point must not vanish from the list. It gets one record with
    // an address derived from its name and type, marked as made up, and iwd's strength: -4050
    // becomes -40.
    void aNetworkNoOneNamesTheAccessPointsOfIsListedAsOne()
    {
        const QList<IwdNetwork> networks{{"/net/connman/iwd/0/4/486f6d65_psk", "Home", "psk", -4050, {}},
                                         {"/net/connman/iwd/0/4/486f6d65_open", "Home", "open", -5000, {}}};
        const QJsonArray records = NetworkRecords::build(networks, {}, {});
        QCOMPARE(records.size(), 2);
        const QJsonObject record = records[0].toObject();
        QCOMPARE(record.value(QLatin1String("BSSID")).toString(),
                 NetworkRecords::madeUpAddress(QStringLiteral("Home"), QStringLiteral("psk")));
        QCOMPARE(record.value(QLatin1String("IWD_MADE_UP_BSSID")), QJsonValue(true));
        QCOMPARE(record.value(QLatin1String("RSSI")).toInt(), -40);
        // What only the kernel could tell is absent, not zero, so that a reader can tell unknown
        // from measured.
        QVERIFY(!record.contains(QLatin1String("CHANNEL")));
        QVERIFY(!record.contains(QLatin1String("NOISE")));
        // The same name with another security is another network, with another address.
        QVERIFY(records[1].toObject().value(QLatin1String("BSSID")) != record.value(QLatin1String("BSSID")));
    }

    // Unlike psk, the type 8021x is enough to name the key management. With no word from the
    // kernel that it is WPA alone, the type goes under RSN_IE.
    void anEnterpriseNetworkSaysSoWithoutTheKernel()
    {
        const QJsonObject record =
            NetworkRecords::build({{"/net/connman/iwd/0/4/4f6666696365_8021x", "Office", "8021x", -6000, {}}},
                                  {}, {})
                .first()
                .toObject();
        QCOMPARE(record.value(QLatin1String("KEY_MGMT")), QJsonValue(QJsonArray{"802.1X"}));
        QCOMPARE(record.value(QLatin1String("RSN_IE")).toString(), QStringLiteral("8021x"));
    }

    // The kernel's entry is found by address, whatever its case. Its signal of -79 is preferred to
    // iwd's -8000, which would give -80, and 2484 MHz gives channel 14. The name's key is absent,
    // and other code may tell a hidden access point by that.
    void hiddenAccessPointsHaveNoName()
    {
        const QJsonArray records =
            NetworkRecords::build({}, {{"AA:BB:CC:00:00:05", -8000, "psk"}},
                                  {kernelEntry("aa:bb:cc:00:00:05", "", "psk", 2484, -79)});
        QCOMPARE(records.size(), 1);
        const QJsonObject record = records[0].toObject();
        QVERIFY(!record.contains(QLatin1String("SSID_STR")));
        QCOMPARE(record.value(QLatin1String("BSSID")).toString(), QStringLiteral("aa:bb:cc:00:00:05"));
        QCOMPARE(record.value(QLatin1String("CHANNEL")).toInt(), 14);
        QCOMPARE(record.value(QLatin1String("RSSI")).toInt(), -79);
    }
};

QTEST_GUILESS_MAIN(TestIwdScanRecords)
#include "test_iwd_scan_records.moc"
