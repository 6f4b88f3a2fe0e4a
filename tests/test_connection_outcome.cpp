/*
 * Drives the delegate's outcome step against fake link and host statuses and reads the result back
 * from the fakes for alerts, sounds, opened addresses and exits. Fixture writes the sound and
 * action settings to the database, brings the delegate to the point where a join is in progress,
 * and hands it the answer of ConnectionReachability. The data-driven tests then vary one input at
 * a time: the two statuses, the sound number or the action number. The last two cover a failed
 * check with both settings on, and the start of another attempt while the outcome alert is still
 * held.
 */
#include "Core/BuildSettings.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"

#include <QTest>

// The check after an automatic join: the internet check, the state it writes, the alert, the
// sound and the follow-up action.
class TestConnectionOutcome : public QObject
{
    Q_OBJECT

private:
    // A delegate that notes each write of the connection state, in order.
    class WatchedDelegate : public UITableViewExAppDelegate
    {
    public:
        using UITableViewExAppDelegate::UITableViewExAppDelegate;
        void setConnectionStatus(const QString &status) override
        {
            // Noted before the base call, so the list follows the order in which the setters are
            // entered, even if the base setter were to call another one.
            writes << QStringLiteral("status");
            UITableViewExAppDelegate::setConnectionStatus(status);
        }
        void setConnectedSSID(const std::optional<QString> &name, const std::optional<QString> &mac) override
        {
            writes << QStringLiteral("name");
            UITableViewExAppDelegate::setConnectedSSID(name, mac);
        }
        QStringList writes;
    };

    // The watched delegate is built from the platform of base.delegate, so what it does shows up
    // in the fakes held by base. The member order matters: base has to exist before delegate's
    // initialiser reads it, and it is destroyed after delegate.
    struct Fixture
    {
        explicit Fixture(int sound = 1, int action = 0)
        {
            base.database.exec(
                QStringLiteral("update setup_tab set auto_connect_sound=%1, action_after_connection=%2")
                    .arg(QString::number(sound), QString::number(action)));
            // The row is changed behind the delegate's back, so it has to read the settings again
            // before the outcome step uses them.
            delegate.getSetupDataFromDB();
            // The success path is expected to report this name as the connected one: "Cafe" goes
            // in here and connectedSSID() gives it back.
            delegate.setConnectedSSIDtmp(QStringLiteral("Cafe"));
            delegate.createProgressionAlert(QStringLiteral("Cafe joining"), true);
            // Whatever the set-up wrote is dropped, so the list holds the writes of the step under
            // test and nothing older.
            delegate.writes.clear();
        }
        // The outcome step with the answer of the internet check as it is now.
        void messageDisplay()
        {
            delegate.ConnectionReachability([this](bool reachable) { delegate.messageDisplay(reachable); });
            // Settling before returning lets the tests compare straight away, even when the answer
            // reaches the callback in a later turn of the run loop.
            base.settle();
        }
        void reach(ReachabilityMonitor::Status link, ReachabilityMonitor::Status host)
        {
            base.reachability.linkStatus = link;
            base.reachability.hostStatus = host;
        }
        DelegateFixture base;
        WatchedDelegate delegate{base.delegate.platform()};
    };

private slots:
    // The numbers are cast to ReachabilityMonitor::Status in the test. Of these five pairs only 1
    // and 1 counts as connected: 1 and 2 fails on the host, 2 and 1 on the link, so neither status
    // is enough alone.
    void theCheckDecidesTheOutcome_data()
    {
        QTest::addColumn<int>("link");
        QTest::addColumn<int>("host");
        QTest::addColumn<bool>("connected");
        QTest::newRow("link and host through wi-fi") << 1 << 1 << true;
        QTest::newRow("host only through cellular") << 1 << 2 << false;
        QTest::newRow("link up, host unreachable") << 1 << 0 << false;
        QTest::newRow("no link") << 0 << 1 << false;
        QTest::newRow("link reported as cellular") << 2 << 1 << false;
    }

    void theCheckDecidesTheOutcome()
    {
        QFETCH(int, link);
        QFETCH(int, host);
        QFETCH(bool, connected);
        Fixture fixture;
        fixture.reach(ReachabilityMonitor::Status(link), ReachabilityMonitor::Status(host));
        // Taken before the step runs, because afterwards last() is the outcome alert and the
        // progress alert could no longer be checked for its dismissal.
        const auto progress = fixture.base.alerts.alerts.last();

        fixture.messageDisplay();
        QVERIFY(!progress->visible);
        QCOMPARE(progress->dismissedWith, 0);
        QVERIFY(!fixture.delegate.activityView().has_value());
        QCOMPARE(fixture.delegate.connectionStatus(),
                 connected ? QStringLiteral("YES") : QStringLiteral("NO"));
        // A failed check has to leave a value that is an empty string. An unset optional does not
        // compare equal to QString(), so clearing the name to nullopt would fail here.
        QCOMPARE(fixture.delegate.connectedSSID(), connected ? QStringLiteral("Cafe") : QString());
        // The success path writes the status first, the failure path the name first.
        QCOMPARE(fixture.delegate.writes,
                 connected ? QStringList({"status", "name"}) : QStringList({"name", "status"}));

        const auto outcome = fixture.base.alerts.alerts.last();
        QVERIFY(outcome != progress);
        QCOMPARE(fixture.delegate.progressAlert(), outcome);
        QCOMPARE(outcome->request.title, localizedString("connectionStatusTitleMsgKey"));
        QCOMPARE(outcome->request.message,
                 localizedString(connected ? "connectSuccessMsgKey" : "internetAccessErrorMsgKey"));
        QCOMPARE(outcome->request.buttons, QStringList{localizedString("OkButtonKey")});
        // The default fixture has sound 1 chosen, so the count tells success from failure and not
        // a silent setting.
        QCOMPARE(fixture.base.sounds.played.size(), connected ? 1 : 0);
    }

    // The number picks the file by name, 3 giving alert3.wav. 0, -1 and 5 fall outside the sounds
    // there are and must stay silent, with no clamping to the nearest one.
    void theChosenSoundPlays_data()
    {
        QTest::addColumn<int>("sound");
        QTest::addColumn<QStringList>("played");
        QTest::newRow("none") << 0 << QStringList();
        QTest::newRow("below none") << -1 << QStringList();
        QTest::newRow("third") << 3 << QStringList{"alert3.wav"};
        QTest::newRow("fourth") << 4 << QStringList{"alert4.wav"};
        QTest::newRow("no fifth sound") << 5 << QStringList();
    }

    void theChosenSoundPlays()
    {
        QFETCH(int, sound);
        QFETCH(QStringList, played);
        Fixture fixture(sound);
        fixture.reach(ReachabilityMonitor::ReachableViaWiFi, ReachabilityMonitor::ReachableViaWiFi);
        fixture.messageDisplay();
        QCOMPARE(fixture.base.sounds.played, played);
    }

    // An action either opens one address or exits, never both, and a number with no action, such
    // as 9, must do neither.
    void theChosenActionRuns_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("exits");
        QTest::newRow("none") << 0 << QString() << 0;
        QTest::newRow("web page") << 1 << QString::fromUtf8(BuildSettings::afterConnectionUrl) << 0;
        QTest::newRow("mail") << 2 << "mailto:" << 0;
        QTest::newRow("leave") << 3 << QString() << 1;
        QTest::newRow("unknown") << 9 << QString() << 0;
    }

    void theChosenActionRuns()
    {
        QFETCH(int, action);
        QFETCH(QString, opened);
        QFETCH(int, exits);
        Fixture fixture(1, action);
        fixture.reach(ReachabilityMonitor::ReachableViaWiFi, ReachabilityMonitor::ReachableViaWiFi);
        fixture.messageDisplay();
        // The list is empty for actions that open nothing, so it is tested before the first entry
        // is read. The size check that follows catches an address opened twice.
        QCOMPARE(fixture.base.urlOpener.opened.isEmpty() ? QString()
                                                         : fixture.base.urlOpener.opened[0].toString(),
                 opened);
        QCOMPARE(fixture.base.urlOpener.opened.size(), opened.isEmpty() ? 0 : 1);
        QCOMPARE(fixture.base.applicationExit.exits, exits);
    }

    void aFailedCheckPlaysNothingAndRunsNothing()
    {
        // With a successful check these settings would play alert3.wav and open "mailto:", so
        // silence here comes from the failure. No statuses are set: the test relies on the
        // fixture's initial ones not counting as connected.
        Fixture fixture(3, 2);
        fixture.messageDisplay();
        QVERIFY(fixture.base.sounds.played.isEmpty());
        QVERIFY(fixture.base.urlOpener.opened.isEmpty());
    }

    void theNextAttemptDismissesTheOutcomeAlert()
    {
        Fixture fixture;
        fixture.messageDisplay();
        // Held from before the new attempt, which may show alerts of its own and so change what
        // last() gives.
        const auto outcome = fixture.base.alerts.alerts.last();
        fixture.delegate.AutoConnectNetwork();
        fixture.base.settle();
        QCOMPARE(outcome->dismissedWith, 0);
    }
};

QTEST_GUILESS_MAIN(TestConnectionOutcome)
#include "test_connection_outcome.moc"
