/*
 * Checks how a network's JSON record becomes a range of frequencies, and how a list of networks is
 * condensed into one entry per channel. The first test is driven by a table: each record is
 * parsed, turned into a span and compared by band, width and both edges in MHz. The second builds
 * its spans from channel numbers and looks at order, count and the strongest network.
 */
#include "Core/ChannelSpan.h"
#include "Core/ChannelSummary.h"

#include <QJsonDocument>
#include <QTest>

// Where a network sits in its band, from the keys a driver gives, and how crowded each channel is.
class TestChannelSpan : public QObject
{
    Q_OBJECT

private slots:
    // QTest wants the streamed types to match the columns, hence the QByteArray wrapping and the
    // band cast to int. Edges lie half the width from the centre of the block: channel 6 is
    // centred on 2437, so 20 MHz gives 2427 to 2447.
    void placesTheNetworkInItsBand_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("widthMhz");
        QTest::addColumn<int>("lowMhz");
        QTest::addColumn<int>("highMhz");
        const int ghz2 = int(ChannelSpan::Band::GHz2_4);
        const int ghz5 = int(ChannelSpan::Band::GHz5);
        const int ghz6 = int(ChannelSpan::Band::GHz6);
        QTest::newRow("2.4 GHz, no width: 20 MHz")
            << QByteArray(R"({"CHANNEL": 6})") << ghz2 << 20 << 2427 << 2447;
        QTest::newRow("channel 14 is off the 5 MHz grid")
            << QByteArray(R"({"CHANNEL": 14})") << ghz2 << 20 << 2474 << 2494;
        QTest::newRow("2.4 GHz, 40 MHz around its primary")
            << QByteArray(R"({"CHANNEL": 1, "CHANNEL_WIDTH": 40})") << ghz2 << 40 << 2392 << 2432;
        // A width the band does not have falls back to 20 MHz, not to the next one down: 2462 ±
        // 10.
        QTest::newRow("2.4 GHz cannot be 80 MHz wide")
            << QByteArray(R"({"CHANNEL": 11, "CHANNEL_WIDTH": 80})") << ghz2 << 20 << 2452 << 2472;
        QTest::newRow("5 GHz, no width") << QByteArray(R"({"CHANNEL": 44})") << ghz5 << 20 << 5210 << 5230;
        QTest::newRow("5 GHz 40 MHz: the pair 36+40")
            << QByteArray(R"({"CHANNEL": 40, "CHANNEL_WIDTH": 40})") << ghz5 << 40 << 5170 << 5210;
        // The block lies on a fixed grid, so the primary need not be in its middle: channel 44 is
        // at 5220, the block's centre at 5210.
        QTest::newRow("5 GHz 80 MHz: the block 36-48 from its third channel")
            << QByteArray(R"({"CHANNEL": 44, "CHANNEL_WIDTH": 80})") << ghz5 << 80 << 5170 << 5250;
        QTest::newRow("5 GHz 80 MHz above 149: the block 149-161")
            << QByteArray(R"({"CHANNEL": 161, "CHANNEL_WIDTH": 80})") << ghz5 << 80 << 5735 << 5815;
        QTest::newRow("5 GHz 160 MHz: 100-128")
            << QByteArray(R"({"CHANNEL": 120, "CHANNEL_WIDTH": 160})") << ghz5 << 160 << 5490 << 5650;
        QTest::newRow("odd width is not believed")
            << QByteArray(R"({"CHANNEL": 36, "CHANNEL_WIDTH": 30})") << ghz5 << 20 << 5170 << 5190;
        QTest::newRow("width as text is not believed")
            << QByteArray(R"({"CHANNEL": 36, "CHANNEL_WIDTH": "80"})") << ghz5 << 20 << 5170 << 5190;
        QTest::newRow("6 GHz by frequency, though the channel number is a 2.4 GHz one")
            << QByteArray(R"({"CHANNEL": 5, "FREQUENCY": 5975})") << ghz6 << 20 << 5965 << 5985;
        QTest::newRow("6 GHz 160 MHz: the block 33-61")
            << QByteArray(R"({"CHANNEL": 37, "FREQUENCY": 6135, "CHANNEL_WIDTH": 160})") << ghz6 << 160
            << 6105 << 6265;
        QTest::newRow("6 GHz 320 MHz")
            << QByteArray(R"({"CHANNEL": 1, "FREQUENCY": 5955, "CHANNEL_WIDTH": 320})") << ghz6 << 320 << 5945
            << 6265;
        // No pair is looked up here: the 40 MHz lie around the primary itself, 5160 ± 20.
        QTest::newRow("5 GHz by frequency below 36")
            << QByteArray(R"({"CHANNEL": 32, "FREQUENCY": 5160, "CHANNEL_WIDTH": 40})") << ghz5 << 40 << 5140
            << 5180;
    }

    void placesTheNetworkInItsBand()
    {
        QFETCH(QByteArray, record);
        QFETCH(int, band);
        QFETCH(int, widthMhz);
        QFETCH(int, lowMhz);
        QFETCH(int, highMhz);
        const ChannelSpan span = ChannelSpan::fromDictionary(QJsonDocument::fromJson(record).object());
        QCOMPARE(int(span.band), band);
        QCOMPARE(span.widthMhz, widthMhz);
        QCOMPARE(span.lowMhz(), lowMhz);
        QCOMPARE(span.highMhz(), highMhz);
    }

    void summarisesEachChannelByItsStrongest()
    {
        // The band is set after ofChannel() because a number alone cannot tell channel 5 of 2.4
        // GHz from channel 5 of 6 GHz.
        const auto on = [](const char *name, int rssi, int channel, ChannelSpan::Band band) {
            ChannelSpan span = ChannelSpan::ofChannel(channel);
            span.band = band;
            return ChannelSummary::Network{QString::fromUtf8(name), QString(), rssi, span};
        };
        using Band = ChannelSpan::Band;
        const QList<ChannelSummary> channels = ChannelSummary::of({
            on("Far", -80, 6, Band::GHz2_4),
            on("Linden Flat", -41, 6, Band::GHz2_4),
            on("Also -41, later", -41, 6, Band::GHz2_4),
            on("Five", -60, 36, Band::GHz5),
            on("Six GHz one", -70, 5, Band::GHz6),
            on("Unplaced", -30, 0, Band::GHz5),
            on("One", -90, 1, Band::GHz2_4),
        });
        // Sorted by band, then by channel, so 6 GHz channel 5 follows 5 GHz channel 36. Channel 0
        // is left out, although its -30 dBm is the strongest signal given.
        QCOMPARE(channels.size(), 4);
        QCOMPARE(channels[0].channel, 1);
        QCOMPARE(channels[1].channel, 6);
        QCOMPARE(channels[1].count, 3);
        // Two networks have -41 dBm; the one listed first wins.
        QCOMPARE(channels[1].strongest.name, QStringLiteral("Linden Flat"));
        QCOMPARE(channels[1].strongest.rssi, -41);
        QCOMPARE(channels[2].band, Band::GHz5);
        QCOMPARE(channels[3].band, Band::GHz6);
        QCOMPARE(channels[3].channel, 5);
        QVERIFY(ChannelSummary::of({}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestChannelSpan)
#include "test_channel_span.moc"
