/*
 * Drives the channels screen through a real main window over a simulated set of networks, and
 * checks what its charts hold, say and paint. Most tests build a Fixture, open the screen from the
 * header button and read one chart per band; a change of the world reaches the charts after a
 * reload and a settle of the fixture. The tests of painting and of colours use a bare ChannelChart
 * with no window, so they depend on the chart alone. The last test saves pictures and is skipped
 * unless a directory is given.
 */
#include "App/MainWindow.h"
#include "Classes/ChannelViewController.h"
#include "Classes/RootViewController.h"
#include "Gui/ApplicationLook.h"
#include "Gui/ChannelChart.h"
#include "Gui/NavigationStack.h"
#include "support/DelegateFixture.h"
#include "support/LaunchedWindow.h"
#include "support/WorldNetwork.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <cmath>

// The channels screen: the list's networks over the bands they take, following every refresh,
// walked with the keyboard and said channel by channel.
class TestChannelView : public QObject
{
    Q_OBJECT

private:
    // Puts a network on a channel. The record is taken by value, so the caller's copy stays as it
    // was. A width or frequency of 0 leaves its key out altogether, which is how a record that
    // does not give it looks, rather than one that says 0.
    static QJsonObject on(QJsonObject network, int channel, int width = 0, int frequency = 0)
    {
        network.insert(QStringLiteral("CHANNEL"), channel);
        if (width)
            network.insert(QStringLiteral("CHANNEL_WIDTH"), width);
        if (frequency)
            network.insert(QStringLiteral("FREQUENCY"), frequency);
        return network;
    }

    // The numbers in the tests below come from here: four networks in 2.4 GHz on channels 1, 6, 6
    // and 11, and two in 5 GHz on 44 and 161. Two access points share the name Linden Flat, so
    // tests that mean one of them go by its address. Changing a signal or a channel here changes
    // the expected sentences too.
    static QJsonArray neighbourhood()
    {
        return {on(worldNetwork(QStringLiteral("Linden Flat"), QStringLiteral("aa:00:00:00:00:01"), -41,
                                QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right"))),
                   6),
                on(worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -65,
                                QStringLiteral("OPEN")),
                   6, 40),
                on(worldNetwork(QStringLiteral("Mill"), QStringLiteral("aa:00:00:00:00:03"), -80,
                                QStringLiteral("WPA2")),
                   1),
                on(worldNetwork(QStringLiteral("Attic"), QStringLiteral("aa:00:00:00:00:04"), -70,
                                QStringLiteral("WPA2")),
                   11),
                on(worldNetwork(QStringLiteral("Linden Flat"), QStringLiteral("aa:00:00:00:00:05"), -55,
                                QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right"))),
                   44, 80),
                on(worldNetwork(QStringLiteral("Far 5"), QStringLiteral("aa:00:00:00:00:06"), -88,
                                QStringLiteral("WPA2")),
                   161)};
    }

    // A launched window with one known network. Members are destroyed in reverse order, so the
    // window, declared last, goes before the delegate and world in base that it was launched over.
    struct Fixture
    {
        explicit Fixture(const QJsonArray &world = neighbourhood())
        {
            // The world and the known list are filled before the launch, so the list finds both
            // from its start.
            base.setWorld(world);
            base.delegate.addToKnownList(QStringLiteral("AA:00:00:00:00:01"), QStringLiteral("Linden Flat"),
                                         QStringLiteral("WPA2"), QStringLiteral("right"));
            window = launchedWindow(base);
            window->resize(360, 640);
            window->activateWindow();
            // Keyboard focus needs an active window: without this wait, setFocus() might not yet
            // have made a chart the application's focus widget when a test asks for it.
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
        }

        RootViewController &root() { return *window->rootViewController(); }
        // Goes through the header button as a user would, so a missing or renamed button fails
        // here. Tests call this before chart(), which reaches its charts through the same
        // channelView().
        ChannelViewController &open()
        {
            QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("ChannelsButton")),
                              Qt::LeftButton);
            return *root().channelView();
        }
        ChannelChart &chart(ChannelSpan::Band band) { return *root().channelView()->chart(int(band)); }

        DelegateFixture base;
        std::unique_ptr<MainWindow> window;
    };

private slots:
    // QTest runs this once before the first test, so the look is in place before any window is
    // built or measured.
    void initTestCase() { ApplicationLook::apply(); }

    void theHeaderButtonOpensTheChannelsOfTheList()
    {
        Fixture fixture;
        ChannelViewController &screen = fixture.open();
        QCOMPARE(fixture.root().navigationStack()->top(), &screen);
        QCOMPARE(screen.windowTitle(), QStringLiteral("Channels"));
        const ChannelChart &low = fixture.chart(ChannelSpan::Band::GHz2_4);
        const ChannelChart &high = fixture.chart(ChannelSpan::Band::GHz5);
        // The six networks split by band: 1, 6, 6 and 11 on one chart, 44 and 161 on the other.
        QCOMPARE(low.networks().size(), 4);
        QCOMPARE(high.networks().size(), 2);
        // The list's kind of each: the known one marked, as its row is.
        for (const ChannelChart::Network &network : low.networks())
            QCOMPARE(network.known, network.mac == u"AA:00:00:00:00:01");
        // No 6 GHz network, no 6 GHz band.
        QVERIFY(!fixture.chart(ChannelSpan::Band::GHz6).isVisibleTo(&screen));
        // Four networks make three channels, since two share channel 6. They are sorted by number,
        // so index 1 is channel 6. The sentences use the true minus sign U+2212, not a hyphen, and
        // "1 network" in the singular.
        QCOMPARE(low.channels().size(), 3);
        QCOMPARE(ChannelChart::summaryText(low.channels()[1]),
                 QStringLiteral("Channel 6: 2 networks, strongest Linden Flat \u221241 dBm"));
        QCOMPARE(ChannelChart::summaryText(low.channels()[0]),
                 QStringLiteral("Channel 1: 1 network, strongest Mill \u221280 dBm"));
    }

    // Each refresh and each change of the connection shows here as it does in the list, from the
    // list's own rows: the screen asks the driver nothing.
    void followsEachRefreshAndTheConnection()
    {
        Fixture fixture;
        fixture.open();
        // Makes sure the refresh from the launch is over, so the reload below starts a new one
        // that reads the new world.
        QVERIFY(!fixture.root().refreshUnderWay());
        // Mill moves from channel 1 to 11 and from -80 to -60 dBm, and the other networks vanish.
        // The new one has channel 5, a number 2.4 GHz also uses; its frequency of 5975 is what
        // puts it in 6 GHz. The 0 before it leaves the width out.
        fixture.base.setWorld({on(worldNetwork(QStringLiteral("Mill"), QStringLiteral("aa:00:00:00:00:03"),
                                               -60, QStringLiteral("WPA2")),
                                  11),
                               on(worldNetwork(QStringLiteral("New 6E"), QStringLiteral("aa:00:00:00:00:07"),
                                               -50, QStringLiteral("WPA2")),
                                  5, 0, 5975)});
        fixture.root().reloadTableDataByButton();
        // The reload's results are read after settle(), not straight after the call.
        fixture.base.settle();
        const ChannelChart &low = fixture.chart(ChannelSpan::Band::GHz2_4);
        QCOMPARE(low.networks().size(), 1);
        QCOMPARE(low.networks()[0].span.channel, 11);
        QCOMPARE(low.networks()[0].rssi, -60);
        QVERIFY(fixture.chart(ChannelSpan::Band::GHz5).networks().isEmpty());
        // A 6 GHz network brings its band.
        QVERIFY(fixture.chart(ChannelSpan::Band::GHz6).isVisibleTo(fixture.root().channelView()));
        QCOMPARE(fixture.chart(ChannelSpan::Band::GHz6).channels()[0].channel, 5);
        QVERIFY(!low.networks()[0].joined);
        // An unknown network is marked joined once the join is confirmed, as its row is.
        fixture.base.delegate.setConnectedSSID(QStringLiteral("Mill"), QStringLiteral("AA:00:00:00:00:03"));
        // The name and address alone do not mark the network; the mark comes with the status YES
        // below. No reload happens in between, so the chart has to follow the connection itself.
        // networks() is asked afresh each time, as an element kept from before could be out of
        // date.
        QVERIFY(!low.networks()[0].joined);
        fixture.base.delegate.setConnectionStatus(QStringLiteral("YES"));
        QVERIFY(low.networks()[0].joined);
    }

    // Left and right go from one channel in use to the next, Home and End to the ends; the
    // channel the keyboard is on is what a screen reader hears.
    void theKeyboardWalksChannelByChannel_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("said");
        const QString one = QStringLiteral("Channel 1: 1 network, strongest Mill \u221280 dBm");
        const QString six = QStringLiteral("Channel 6: 2 networks, strongest Linden Flat \u221241 dBm");
        const QString eleven = QStringLiteral("Channel 11: 1 network, strongest Attic \u221270 dBm");
        // The channels in use are 1, 6 and 11, and the keys step over the unused ones between: one
        // press of right goes from 1 to 6. With no key pressed the chart already stands on 1.
        QTest::newRow("first in use to begin with") << QList<int>() << 1 << one;
        QTest::newRow("right") << QList<int>{Qt::Key_Right} << 6 << six;
        // Three presses from 1 give 6, 11 and 11 again: the walk stops at the end and does not
        // wrap round to 1.
        QTest::newRow("right past the last stays")
            << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 11 << eleven;
        QTest::newRow("left before the first stays") << QList<int>{Qt::Key_Left} << 1 << one;
        QTest::newRow("end, then left") << QList<int>{Qt::Key_End, Qt::Key_Left} << 6 << six;
        QTest::newRow("home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 1 << one;
    }

    void theKeyboardWalksChannelByChannel()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, channel);
        QFETCH(QString, said);
        Fixture fixture;
        fixture.open();
        ChannelChart &low = fixture.chart(ChannelSpan::Band::GHz2_4);
        low.setFocus();
        for (const int key : keys)
            QTest::keyClick(&low, Qt::Key(key));
        QCOMPARE(low.currentChannel(), channel);
        QCOMPARE(low.accessibleDescription(), said);
        QCOMPARE(low.accessibleName(), QStringLiteral("2.4 GHz band"));
        // The channel stays through a refresh that still has it.
        fixture.root().reloadTableDataByButton();
        // The world has not changed, so this refresh brings the same channels, and the position
        // must survive the networks being set anew.
        fixture.base.settle();
        QCOMPARE(low.currentChannel(), channel);
    }

    void tabGoesFromBandToBand()
    {
        Fixture fixture;
        fixture.open();
        fixture.chart(ChannelSpan::Band::GHz2_4).setFocus();
        // The key goes to whichever widget has the focus, so the step follows the window's own tab
        // order. The 6 GHz chart is hidden in this world and plays no part.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &fixture.chart(ChannelSpan::Band::GHz5));
        // Arriving by Tab puts the chart on its first channel in use, 44, with no arrow key
        // pressed.
        QCOMPARE(fixture.chart(ChannelSpan::Band::GHz5).accessibleDescription(),
                 QStringLiteral("Channel 44: 1 network, strongest Linden Flat \u221255 dBm"));
    }

    // Drawn as the record says: centred on what the network takes, as wide as its channels and
    // as high as its signal, measured from the pixels.
    void eachNetworkIsAsWideAsItsChannelsAndAsHighAsItsSignal_data()
    {
        // A width of 0 means the record has no CHANNEL_WIDTH. The edges are those of the whole
        // block: channel 112 at 160 MHz takes 5490 to 5650, the same as any primary from 100 to
        // 128.
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rssi");
        QTest::addColumn<int>("lowMhz");
        QTest::addColumn<int>("highMhz");
        const int ghz2 = int(ChannelSpan::Band::GHz2_4);
        const int ghz5 = int(ChannelSpan::Band::GHz5);
        QTest::newRow("20 MHz, strong") << ghz2 << 6 << 0 << -35 << 2427 << 2447;
        QTest::newRow("40 MHz, middling") << ghz2 << 6 << 40 << -60 << 2417 << 2457;
        QTest::newRow("80 MHz over 36-48, weak") << ghz5 << 44 << 80 << -85 << 5170 << 5250;
        QTest::newRow("160 MHz over 100-128") << ghz5 << 112 << 160 << -50 << 5490 << 5650;
        // The painted top is compared with yOf(-5), so the painting and yOf() must agree on where
        // a signal above the axis ends.
        QTest::newRow("stronger than the axis is drawn at its top") << ghz2 << 1 << 0 << -5 << 2402 << 2422;
    }

    void eachNetworkIsAsWideAsItsChannelsAndAsHighAsItsSignal()
    {
        QFETCH(int, band);
        QFETCH(int, channel);
        QFETCH(int, width);
        QFETCH(int, rssi);
        QFETCH(int, lowMhz);
        QFETCH(int, highMhz);
        // grab() renders a widget that was never shown, so no window is needed.
        ChannelChart chart;
        chart.setBand(ChannelSpan::Band(band));
        QJsonObject record{{QStringLiteral("CHANNEL"), channel}};
        if (width)
            record.insert(QStringLiteral("CHANNEL_WIDTH"), width);
        chart.setNetworks({{QStringLiteral("N"), QStringLiteral("aa:00:00:00:00:01"), rssi,
                            ChannelSpan::fromDictionary(record), false, false}});
        // The size is fixed before the picture is taken, since xOf() and yOf() are asked later and
        // must speak of the same layout.
        chart.resize(900, chart.sizeHint().height());
        const QImage picture = chart.grab().toImage();
        const QColor colour = chart.colourOf(QStringLiteral("aa:00:00:00:00:01"));
        // Pixels of the network: its line, or its fill over the white or the chosen column.
        const auto isNetwork = [&](int x, int y) {
            const QColor pixel = picture.pixelColor(x, y);
            // The distance is the sum of the differences in red, green and blue. The line gets the
            // wider tolerance, 90, and the pale fills 24, so that plain white is less easily taken
            // for a fill.
            const auto near = [&pixel](const QColor &other, int tolerance) {
                return std::abs(pixel.red() - other.red()) + std::abs(pixel.green() - other.green()) +
                           std::abs(pixel.blue() - other.blue()) <=
                       tolerance;
            };
            // Works out the colour the fill has once blended. With alpha 38/255, about 0.15, a red
            // of 0 over white becomes 255 * 0.85, about 217. The alpha and the column's colour
            // must follow the chart's own, or the fill is no longer recognised.
            const auto over = [&colour](const QColor &under) {
                const double alpha = 38 / 255.0;
                return QColor::fromRgbF(colour.redF() * alpha + under.redF() * (1 - alpha),
                                        colour.greenF() * alpha + under.greenF() * (1 - alpha),
                                        colour.blueF() * alpha + under.blueF() * (1 - alpha));
            };
            return near(colour, 90) || near(over(Qt::white), 24) || near(over(QColor(0xe8, 0xf0, 0xf8)), 24);
        };
        // Three pixels above the -100 dBm level, close to the foot of the shape, where it is at
        // its widest.
        const int base = int(chart.yOf(-100)) - 3;
        int left = -1;
        int right = -1;
        // Keeps the first and the last matching pixel of the row, so gaps between them do not
        // matter. If nothing matches, both stay at -1.
        for (int x = 0; x < picture.width(); ++x) {
            if (isNetwork(x, base)) {
                right = x;
                if (left < 0)
                    left = x;
            }
        }
        QVERIFY2(std::abs(left - chart.xOf(lowMhz)) <= 3, qPrintable(QString::number(left)));
        QVERIFY2(std::abs(right - chart.xOf(highMhz)) <= 3, qPrintable(QString::number(right)));
        // From the middle of the block, (2427 + 2447) / 2 = 2437 for channel 6, climbs while the
        // pixels still belong to the network. Here a gap would matter: the climb ends at the first
        // pixel that does not match. Smaller y is higher up, so a stronger signal gives a smaller
        // top.
        const int centre = int(chart.xOf((lowMhz + highMhz) / 2));
        int top = base;
        while (top > 0 && isNetwork(centre, top - 1))
            --top;
        QVERIFY2(std::abs(top - chart.yOf(rssi)) <= 2, qPrintable(QString::number(top)));
    }

    // Every colour reads on white at 4.5:1, and a band's networks each get their own while the
    // palette lasts.
    void eachNetworkHasAColourOfItsOwnThatReads()
    {
        // Relative luminance as WCAG defines it: each part of the colour is made linear, then
        // weighted, green most. The inner "channel" is a part of a colour, not a radio channel.
        const auto luminance = [](const QColor &colour) {
            const auto channel = [](double value) {
                return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
                   0.0722 * channel(colour.blueF());
        };
        const QList<QColor> palette = ChannelChart::palette();
        // White has luminance 1, hence 1.05 above the line. A ratio of 4.5 allows a luminance of
        // at most 1.05 / 4.5 - 0.05, about 0.183.
        for (const QColor &colour : palette)
            QVERIFY2((1.05) / (luminance(colour) + 0.05) >= 4.5, qPrintable(colour.name()));
        QList<ChannelChart::Network> networks;
        // As many networks as the palette has colours. The index becomes the last two hex digits
        // of the address, 10 giving "0a", so the addresses differ. Channels run from 1 to 13 and
        // then start again, so index 13 is back on channel 1 and must still get another colour.
        for (int index = 0; index < palette.size(); ++index)
            networks.append({QStringLiteral("N%1").arg(index),
                             QStringLiteral("aa:00:00:00:00:%1").arg(index, 2, 16, QChar(u'0')), -50,
                             ChannelSpan::ofChannel(1 + index % 13), false, false});
        ChannelChart chart;
        chart.setNetworks(networks);
        QSet<QRgb> used;
        for (const ChannelChart::Network &network : networks)
            used.insert(chart.colourOf(network.mac).rgb());
        // A set drops duplicates, so the sizes agree when no colour was given twice.
        QCOMPARE(used.size(), palette.size());
        // The same network keeps its colour when others come and go.
        const QColor first = chart.colourOf(networks[0].mac);
        chart.setNetworks(networks.mid(0, 1));
        QCOMPARE(chart.colourOf(networks[0].mac), first);
    }

    // A phone's window scrolls the 5 GHz band sideways, keeping the keyboard's channel in view; a
    // laptop's shows all of it.
    void aNarrowWindowScrollsTheWideBandToTheKeyboardsChannel()
    {
        Fixture fixture;
        fixture.open();
        // Lets the layout finish, since the widths and scroll ranges below are read from it.
        QApplication::processEvents();
        ChannelChart &high = fixture.chart(ChannelSpan::Band::GHz5);
        // QScrollArea puts its widget inside a viewport, so the chart's grandparent is the area.
        // Another widget put between them makes the cast give null, which the next check catches.
        auto *scroll = qobject_cast<QScrollArea *>(high.parentWidget()->parentWidget());
        QVERIFY(scroll);
        // A maximum above 0 means the chart is wider than its viewport in a window of 360 pixels;
        // the 2.4 GHz chart has to fit.
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        QVERIFY(fixture.chart(ChannelSpan::Band::GHz2_4).width() <= fixture.window->width());
        high.setFocus();
        QTest::keyClick(&high, Qt::Key_End);
        QCOMPARE(high.currentChannel(), 161);
        // xOf() counts from the chart's left edge, so taking off the scroll position gives the
        // place within the viewport. Channel 161 is the last in use and lies at 5805 MHz, far to
        // the right, so it comes into view only if the chart scrolled along with the key.
        const int x = int(high.xOf(ChannelSpan::channelMhz(ChannelSpan::Band::GHz5, 161)));
        const int shown = x - scroll->horizontalScrollBar()->value();
        QVERIFY2(shown > 0 && shown < scroll->viewport()->width(), qPrintable(QString::number(shown)));
        fixture.window->resize(1280, 800);
        QApplication::processEvents();
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    }

    // The demo world at a phone's, a laptop's and a desktop's size, the joined network known.
    void screenshotsAtThreeSizes()
    {
        // The directory must exist, as saving does not create it and a failed save fails the test.
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (directory.isEmpty())
            QSKIP("set ZORVI_SCREENSHOT_DIR to keep pictures of the channels");
        for (const QSize size : {QSize(360, 720), QSize(1280, 900), QSize(1920, 1080)}) {
            // Each size gets a fixture and window of its own, so nothing scrolled or focused at
            // one size shows in the next.
            DelegateFixture base;
            base.setDemoWorld();
            // Two access points of the same network are known, both without a passphrase; the
            // first of them is the one joined below.
            base.delegate.addToKnownList(QStringLiteral("C8:3A:35:5E:B1:02"), QStringLiteral("Linden Flat"),
                                         QStringLiteral("WPA2"), std::nullopt);
            base.delegate.addToKnownList(QStringLiteral("C8:3A:35:5E:B1:06"), QStringLiteral("Linden Flat"),
                                         QStringLiteral("WPA2"), std::nullopt);
            std::unique_ptr<MainWindow> window = launchedWindow(base);
            base.delegate.setConnectedSSID(QStringLiteral("Linden Flat"),
                                           QStringLiteral("C8:3A:35:5E:B1:02"));
            base.delegate.setConnectionStatus(QStringLiteral("YES"));
            window->resize(size);
            // Reloaded after the join and the resize, then settled, so the picture shows the list
            // with both taken in.
            window->rootViewController()->reloadTableDataByButton();
            base.settle();
            base.runLoop.advance(1.0);
            // Gives names such as list-360x720.png and channels-360x720.png.
            const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
            // Real time for the event loop to lay out and paint before the grab; the waits after
            // showChannels() and setFocus() do the same for the second picture.
            QTest::qWait(50);
            QVERIFY(window->grab().save(directory + QStringLiteral("/list") + suffix));
            window->rootViewController()->showChannels();
            QTest::qWait(50);
            window->rootViewController()->channelView()->chart(int(ChannelSpan::Band::GHz2_4))->setFocus();
            QTest::qWait(50);
            QVERIFY(window->grab().save(directory + QStringLiteral("/channels") + suffix));
        }
    }
};

// Widgets need a QApplication, which this macro creates before running the tests. The class is
// declared in a source file, so its moc output is included after it.
QTEST_MAIN(TestChannelView)
#include "test_channel_view.moc"
