#include "Drivers/iwd/IwdRadio.h"
#include "support/IwdStandIn.h"
#include "support/ScriptedScanCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The iwd driver's scan against the iwd stand-in (iwd 2.3: no access point objects), with the
// kernel's scan results scripted: what each reading of a scan held.
class TestIwdRadio : public QObject
{
    Q_OBJECT

private:
    using Readings = QList<ScriptedScanCache::Reading>;

    static KernelAccessPoint accessPoint(const char *address, const char *name, const char *type)
    {
        KernelAccessPoint entry;
        entry.address = QLatin1String(address);
        entry.name = QLatin1String(name);
        entry.type = QLatin1String(type);
        // 2412 MHz is channel 1, the value the hiddenChannel column expects whenever the hidden
        // access point was heard.
        entry.frequency = 2412;
        return entry;
    }

    // The stand-in lives as long as the process: Qt keeps its first system bus.
    std::unique_ptr<IwdStandIn> m_iwd;

private slots:
    void initTestCase()
    {
        m_iwd = std::make_unique<IwdStandIn>(false);
        // Strengths are in hundredths of a dBm: -4000 is -40 dBm.
        m_iwd->addNetwork(QStringLiteral("Home"), QStringLiteral("psk"), -4000, QStringLiteral("right horse"),
                          {});
        m_iwd->addNetwork(QStringLiteral("Open Cafe"), QStringLiteral("open"), -5000, QString(), {});
        // The address has to equal that of the hidden kernel entry below: with no name to go by,
        // it is what ties the two together.
        m_iwd->addHiddenAccessPoint(QStringLiteral("aa:bb:cc:00:00:05"), -8000, QStringLiteral("psk"));
    }

    void aNetworkTheKernelLostIsScannedForOnceMore_data()
    {
        QTest::addColumn<Readings>("readings");
        QTest::addColumn<int>("scans");
        // Home's address, or empty for the one made up of its name.
        QTest::addColumn<QString>("home");
        // The hidden access point's channel, which only the kernel gives.
        QTest::addColumn<int>("hiddenChannel");

        const KernelAccessPoint home = accessPoint("aa:bb:cc:00:00:02", "Home", "psk");
        const KernelAccessPoint cafe = accessPoint("aa:bb:cc:00:00:01", "Open Cafe", "open");
        const KernelAccessPoint hidden = accessPoint("aa:bb:cc:00:00:05", "", "psk");
        QTest::newRow("every network heard") << Readings{QList{home, cafe, hidden}} << 1 << home.address << 1;
        // The second reading holds Home alone, yet the hidden channel is still expected, so the
        // first reading has to be kept and added to.
        QTest::newRow("one band's results lost, heard by the second scan")
            << Readings{QList{cafe, hidden}, QList{home}} << 2 << home.address << 1;
        // Of another security, the same name is another network.
        QTest::newRow("the name heard with another security")
            << Readings{QList{cafe, hidden, accessPoint("aa:bb:cc:00:00:03", "Home", "open")},
                        QList{home, cafe}}
            << 2 << home.address << 1;
        QTest::newRow("a hidden access point's beacon missed, heard by the second scan")
            << Readings{QList{home, cafe}, QList{hidden}} << 2 << home.address << 1;
        QTest::newRow("lost twice: made up, and no third scan")
            << Readings{QList{cafe}, QList{cafe}} << 2 << QString() << 0;
        // No value means the kernel gave no answer, unlike an empty list; a second scan could not
        // help.
        QTest::newRow("a kernel that cannot be asked is not asked again")
            << Readings{std::nullopt} << 1 << QString() << 0;
    }

    void aNetworkTheKernelLostIsScannedForOnceMore()
    {
        QFETCH(Readings, readings);
        QFETCH(int, scans);
        QFETCH(QString, home);
        QFETCH(int, hiddenChannel);

        auto owned = std::make_unique<ScriptedScanCache>(readings);
        // Ownership moves into the radio on the next line, so this pointer is good only while the
        // radio lives.
        const ScriptedScanCache *kernel = owned.get();
        IwdRadio radio(std::move(owned));
        radio.bind(QStringLiteral("en0"));
        const std::optional<QByteArray> list = radio.scan();
        QVERIFY2(list, qPrintable(radio.lastError().value_or(QString())));
        QCOMPARE(kernel->scansRead(), scans);

        QStringList names;
        QString homeAddress;
        bool madeUp = false;
        int channelOfHidden = 0;
        for (const QJsonValue &value : QJsonDocument::fromJson(*list).array()) {
            const QJsonObject record = value.toObject();
            names.append(record.value(QLatin1String("SSID_STR")).toString());
            if (names.last() == u"Home") {
                homeAddress = record.value(QLatin1String("BSSID")).toString();
                madeUp = record.value(NetworkRecords::madeUpAddressKey).toBool();
            }
            // A hidden access point is known by the missing key, not by an empty name. With no
            // CHANNEL, toInt() gives 0, as the rows expect.
            if (!record.contains(QLatin1String("SSID_STR")))
                channelOfHidden = record.value(QLatin1String("CHANNEL")).toInt();
        }
        // The hidden record has no name, so it adds the empty string at the end.
        QCOMPARE(names, QStringList({QStringLiteral("Home"), QStringLiteral("Open Cafe"), QString()}));
        QCOMPARE(channelOfHidden, hiddenChannel);
        QCOMPARE(madeUp, home.isEmpty());
        QCOMPARE(homeAddress,
                 home.isEmpty() ? NetworkRecords::madeUpAddress(QStringLiteral("Home"), QStringLiteral("psk"))
                                : home);
    }
};

QTEST_GUILESS_MAIN(TestIwdRadio)
#include "test_iwd_radio.moc"
