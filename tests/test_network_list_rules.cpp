/*
 * Checks three sets of rules as plain calls with fixed inputs, with no window, radio or running
 * timer. The icon tests feed a signal strength, or a network record with the joined MAC address
 * and status, to NetworkIcons and compare file names. The timer test hands ScanTimerSchedule a
 * given time of day and compares the moment it returns. The shake test differs in that ShakeFilter
 * carries state from one sample to the next, so the order of its calls is part of the test.
 */
#include "Classes/NetworkIcons.h"
#include "Core/ScanTimerSchedule.h"
#include "Core/ShakeFilter.h"

#include <QTest>

// The network list's rules that need no window: its icons, its timers' first fires, shakes.
class TestNetworkListRules : public QObject
{
    Q_OBJECT

private:
    // The address is fixed and in lower case, while the tables below mostly give the joined one in
    // upper case, so nearly every match also depends on a comparison that ignores case. The
    // default apMode of 2 is an ordinary access point; the ad-hoc rows pass 1.
    static SingleNetwork network(const QString &name, const QString &security, int type, int apMode = 2)
    {
        return SingleNetwork(name, QStringLiteral("aa:bb:cc:dd:ee:ff"), security, security, -50, 6, apMode,
                             -90, type);
    }

private slots:
    void signalBandsIncludeTheirLowerBound_data()
    {
        QTest::addColumn<int>("rssi");
        QTest::addColumn<QString>("icon");
        // Each inner limit is tested from both sides: -96 is still wifi1.png and -95 already
        // wifi2.png, and so on at -85, -75 and -60. The outer values, -120 and 0, show that the
        // first and last bands go on past their limits.
        const QList<std::pair<int, const char *>> cases{
            {-120, "wifi1.png"}, {-96, "wifi1.png"}, {-95, "wifi2.png"}, {-86, "wifi2.png"},
            {-85, "wifi3.png"},  {-76, "wifi3.png"}, {-75, "wifi4.png"}, {-61, "wifi4.png"},
            {-60, "wifi5.png"},  {0, "wifi5.png"}};
        for (const auto &[rssi, icon] : cases)
            QTest::addRow("%d", rssi) << rssi << QString::fromLatin1(icon);
    }

    void signalBandsIncludeTheirLowerBound()
    {
        QFETCH(int, rssi);
        QFETCH(QString, icon);
        QCOMPARE(NetworkIcons::signalIcon(rssi), icon);
    }

    void securityIconsByKindMatchAndStatus_data()
    {
        QTest::addColumn<QString>("security");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("apMode");
        QTest::addColumn<QString>("connected"); // the joined MAC; null: none copied yet
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("listIcon");
        QTest::addColumn<QString>("detailIcon");

        // Ad-hoc comes before all else: the joined address matches and the status is YES, yet the
        // attention icon is expected. The next row shows the same for a known, secured network, so
        // neither being known nor being secured changes it.
        QTest::newRow("ad-hoc open") << "OPEN" << 2 << 1 << "AA:BB:CC:DD:EE:FF"
                                     << "YES"
                                     << "open_attention.png"
                                     << "open_attention.png";
        QTest::newRow("ad-hoc known secured") << "WPA2" << 0 << 1 << "AA:BB:CC:DD:EE:FF"
                                              << "YES"
                                              << "open_attention.png"
                                              << "open_attention.png";
        // For a known network a matching address is enough, and the status NO does not take the
        // connected icon away. An unknown network in the same state is treated differently in the
        // list, as the "open, connected, NO" row shows.
        QTest::newRow("known open, connected, status NO") << "OPEN" << 1 << 2 << "AA:BB:CC:DD:EE:FF"
                                                          << "NO"
                                                          << "open_known_connected.png"
                                                          << "open_known_connected.png";
        QTest::newRow("known open, another access point") << "OPEN" << 1 << 2 << "AA:BB:CC:DD:EE:00"
                                                          << "YES"
                                                          << "open_known.png"
                                                          << "open_known.png";
        QTest::newRow("open, connected, YES") << "OPEN" << 2 << 2 << "AA:BB:CC:DD:EE:FF"
                                              << "YES"
                                              << "unlock_in.png"
                                              << "unlock_in.png";
        // The one case, along with its secured counterpart, where the two icons part: the list
        // wants a match and the status YES, while the detail icon goes by the match alone.
        QTest::newRow("open, connected, NO") << "OPEN" << 2 << 2 << "AA:BB:CC:DD:EE:FF"
                                             << "NO"
                                             << "unlock.png"
                                             << "unlock_in.png";
        QTest::newRow("open, another access point") << "OPEN" << 2 << 2 << "AA:BB:CC:DD:EE:00"
                                                    << "YES"
                                                    << "unlock.png"
                                                    << "unlock.png";
        QTest::newRow("known secured, connected, NO") << "WPA2" << 0 << 2 << "AA:BB:CC:DD:EE:FF"
                                                      << "NO"
                                                      << "loc_known_connected.png"
                                                      << "loc_known_connected.png";
        QTest::newRow("known secured, another access point") << "WEP" << 0 << 2 << "AA:BB:CC:DD:EE:00"
                                                             << "YES"
                                                             << "loc_known.png"
                                                             << "loc_known.png";
        QTest::newRow("secured, connected, YES") << "WPA" << 3 << 2 << "AA:BB:CC:DD:EE:FF"
                                                 << "YES"
                                                 << "lock_in.png"
                                                 << "lock_in.png";
        QTest::newRow("secured, connected, NO") << "WPA" << 3 << 2 << "AA:BB:CC:DD:EE:FF"
                                                << "NO"
                                                << "lock.png"
                                                << "lock_in.png";
        QTest::newRow("letter case of the MAC does not matter") << "WPA" << 3 << 2 << "aa:bb:cc:dd:ee:ff"
                                                                << "YES"
                                                                << "lock_in.png"
                                                                << "lock_in.png";
        // Null texts stand for values not copied yet. The icon then falls back to the one for a
        // network that is not connected.
        QTest::newRow("before the first refresh, known open")
            << "OPEN" << 1 << 2 << QString() << QString() << "open_known.png"
            << "open_known.png";
        QTest::newRow("before the first refresh, secured")
            << "WPA2" << 3 << 2 << QString() << QString() << "lock.png"
            << "lock.png";
        // An empty address is a value and not a missing one. It must not match the record's
        // address, so the plain icon is expected.
        QTest::newRow("empty connected MAC after a failure") << "OPEN" << 2 << 2 << ""
                                                             << "NO"
                                                             << "unlock.png"
                                                             << "unlock.png";
    }

    void securityIconsByKindMatchAndStatus()
    {
        QFETCH(QString, security);
        QFETCH(int, type);
        QFETCH(int, apMode);
        QFETCH(QString, connected);
        QFETCH(QString, status);
        QFETCH(QString, listIcon);
        QFETCH(QString, detailIcon);
        const SingleNetwork record = network(QStringLiteral("Net"), security, type, apMode);
        // Only a null text becomes std::nullopt; an empty one is passed on as it is, which keeps
        // the last two situations in the table apart.
        const auto mac = connected.isNull() ? std::nullopt : std::optional<QString>(connected);
        const auto copiedStatus = status.isNull() ? std::nullopt : std::optional<QString>(status);
        QCOMPARE(NetworkIcons::listSecurityIcon(record, mac, copiedStatus), listIcon);
        // Takes no status, so a row whose two icons differ can only do so through the status given
        // to the list.
        QCOMPARE(NetworkIcons::detailSecurityIcon(record, mac), detailIcon);
    }

    void timersFirstFireByTheLocalClock_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<double>("interval"); // 0: the automatic-connection timer
        QTest::addColumn<QTime>("firstFire");
        // The interval is counted from a whole minute and not from now: at 10:00:10 from 10:00:00,
        // which gives 10:00:30, and in the next row, at 10:00:50, from 10:01:00, which gives
        // 10:01:30.
        QTest::newRow("rescan 30 at 10:00:10") << QTime(10, 0, 10) << 30.0 << QTime(10, 0, 30);
        QTest::newRow("rescan 30 at 10:00:50") << QTime(10, 0, 50) << 30.0 << QTime(10, 1, 30);
        QTest::newRow("rescan 60 at 10:00:30") << QTime(10, 0, 30) << 60.0 << QTime(10, 2, 0);
        // The result may lie before the time given, here by 15 seconds. It is returned as it is
        // and not moved on to a later minute.
        QTest::newRow("rescan 5 at 10:00:20, in the past") << QTime(10, 0, 20) << 5.0 << QTime(10, 0, 5);
        // The fraction is dropped: 10:01:00 plus 23.47 seconds is expected as exactly 10:01:23.
        QTest::newRow("rescan 23.47 at 10:00:40") << QTime(10, 0, 40) << 23.47 << QTime(10, 1, 23);
        // The automatic connection aims at 15 seconds past a minute: the current one at 10:00:10
        // and 10:00:30, the next one at 10:00:50.
        QTest::newRow("join at 10:00:10") << QTime(10, 0, 10) << 0.0 << QTime(10, 0, 15);
        QTest::newRow("join at 10:00:30, in the past") << QTime(10, 0, 30) << 0.0 << QTime(10, 0, 15);
        QTest::newRow("join at 10:00:50") << QTime(10, 0, 50) << 0.0 << QTime(10, 1, 15);
    }

    void timersFirstFireByTheLocalClock()
    {
        QFETCH(QTime, now);
        QFETCH(double, interval);
        QFETCH(QTime, firstFire);
        const QDate day(2026, 12, 18);
        const QDateTime at(day, now);
        // No rescan row has an interval of 0, so that value is free to select the other function.
        const QDateTime fire = interval > 0 ? ScanTimerSchedule::firstRescan(at, interval)
                                            : ScanTimerSchedule::firstAutoConnect(at);
        QCOMPARE(fire, QDateTime(day, firstFire));
    }

    void onlyAJoltIsAShake()
    {
        ShakeFilter still;
        // From a zero filter, a device lying still reads 1 g downwards: m is 0.9, no shake.
        for (int sample = 0; sample < 200; ++sample)
            QVERIFY(!still.isShake(0.0, 0.0, -1.0));

        ShakeFilter shaken;
        // These calls are made for their effect on the filter, so their result is dropped. After
        // 100 equal samples the steady pull is part of the filter's state, and what follows is
        // judged against it.
        for (int sample = 0; sample < 100; ++sample)
            shaken.isShake(0.0, 0.0, -1.0);
        // The order counts, as this sample changes the filter too. Its sideways part is about 1.12
        // g long, from 1.0 and 0.5, and passes as ordinary handling; the next is about 2.92 g,
        // from 2.5 and -1.5, and is a shake.
        QVERIFY(!shaken.isShake(1.0, 0.5, -1.0));
        QVERIFY(shaken.isShake(2.5, -1.5, -1.0));
    }
};

QTEST_GUILESS_MAIN(TestNetworkListRules)
#include "test_network_list_rules.moc"
