/*
 * Exercises the automatic join of the application delegate against simulated networks, a scripted
 * reachability check and a run loop moved by hand. A test sets the world, fills the known and
 * ignored lists, switches the feature on, starts AutoConnectNetwork() and lets the fixture settle.
 * The result is read from three places: the state file of the simulated device, the recorded
 * alerts, and the delegate's own state, including how the last attempt ended. Joining and
 * confirming are separate steps: after a join the attempt stays under way until the internet check
 * answers or its time runs out.
 */
#include "Classes/ManualConnection.h"
#include "Core/ScanRecord.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"
#include "support/LogCapture.h"
#include "support/WorldNetwork.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

// The automatic join: when it acts, which network it picks, what it shows and remembers.
class TestAutoConnectNetwork : public QObject
{
    Q_OBJECT

private:
    // The simulation part of a world entry: the pass phrase that the network accepts. What the
    // user has saved is set apart from it, through remember(), so the two can be made to differ.
    static QJsonObject passphrase(const QString &text) { return {{QStringLiteral("passphrase"), text}}; }

    // auto_connect_flg on and the given signal setting; the check fails until a test says otherwise.
    static void switchOn(DelegateFixture &fixture, double signal = 30.0, int displayOpen = 1,
                         int displaySecure = 1)
    {
        // The settings are written straight to the table, and the delegate sees them only after
        // the reload below. A test that changes a setting later has to reload as well.
        fixture.database.exec(
            QStringLiteral("update setup_tab set auto_connect_flg=1, auto_connect_signal=%1, "
                           "display_open_network=%2, display_secure_network=%3")
                .arg(QString::number(signal), QString::number(displayOpen), QString::number(displaySecure)));
        fixture.delegate.getSetupDataFromDB();
    }

    // The MAC of the network the simulated device joined, or the empty text.
    static QString joined(const DelegateFixture &fixture)
    {
        // Reads what the device did and not what the delegate believes. A missing file or one
        // without an address gives the empty text, so "nothing joined" needs no special case. The
        // address keeps the letter case of the world, which is lower case in these tests.
        QFile state(fixture.statePath());
        if (!state.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(state.readAll()).object().value(QLatin1String("BSSID")).toString();
    }

    // Saves a network through the delegate, as the application does. The address is stored as
    // given, and the join matches it by its exact letters, so callers pass it in upper case.
    static void remember(DelegateFixture &fixture, const QString &mac, const QString &passphrase,
                         const QString &name = QStringLiteral("Home"),
                         const QString &security = QStringLiteral("WPA2"))
    {
        fixture.delegate.addToKnownList(mac, name, security, passphrase);
    }

    // The network of the world with this MAC address, in any letter case, as a scan gives it.
    static ScanRecord scanned(const QJsonArray &world, const QString &mac)
    {
        // The case is ignored here on purpose: worlds use lower case and known entries mostly
        // upper case. An address not in the world gives an empty record.
        for (const QJsonValue &network : world) {
            if (network[u"BSSID"].toString().compare(mac, Qt::CaseInsensitive) == 0)
                return ScanRecord::fromDictionary(network.toObject());
        }
        return {};
    }

private slots:
    void switchedOffItOnlyDismissesTheHeldAlert()
    {
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:01"), -40,
                                       QStringLiteral("OPEN"))});
        fixture.delegate.getSetupDataFromDB();
        // Holds a progress alert from earlier. Switched off, the join must still dismiss it, with
        // button 0, and raise none of its own, so the number of alerts stays at one.
        fixture.delegate.createProgressionAlert(QStringLiteral("earlier"), true);
        const auto earlier = fixture.alerts.alerts.last();

        fixture.delegate.AutoConnectNetwork();
        fixture.settle();
        QCOMPARE(earlier->dismissedWith, 0);
        QCOMPARE(fixture.reachability.checks, 0);
        QCOMPARE(joined(fixture), QString());
        QCOMPARE(fixture.alerts.alerts.size(), 1);
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("NO"));
        // No value at all means that the state was never touched. A check that fails leaves an
        // empty text instead, as the test for a failing check shows.
        QVERIFY(!fixture.delegate.connectedSSID().has_value());
        QCOMPARE(fixture.delegate.lastAutoJoinEnd(), UITableViewExAppDelegate::AutoJoinEnd::Off);
    }

    void aPassingCheckScansNothing()
    {
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:01"), -40,
                                       QStringLiteral("OPEN"))});
        switchOn(fixture);
        // Link and host both have to be reachable for the check to pass. The open network at -40
        // would qualify, so the empty state file shows that the passing check ended the attempt.
        fixture.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
        fixture.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        fixture.delegate.AutoConnectNetwork();
        fixture.settle();
        QCOMPARE(joined(fixture), QString());
        QVERIFY(fixture.alerts.alerts.isEmpty());
        QVERIFY(!fixture.delegate.connectedSSID().has_value());
        QCOMPARE(fixture.delegate.lastAutoJoinEnd(), UITableViewExAppDelegate::AutoJoinEnd::AlreadyOnline);
    }

    void aFailingCheckClearsTheStateEvenWhenNothingJoins()
    {
        DelegateFixture fixture;
        // No world is set, so the scan finds nothing. The old connection has to be cleared all the
        // same, because the failed check alone proves it gone.
        switchOn(fixture);
        fixture.delegate.setConnectionStatus(QStringLiteral("YES"));
        fixture.delegate.setConnectedSSID(QStringLiteral("Old"));
        fixture.delegate.AutoConnectNetwork();
        fixture.settle();
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("NO"));
        // Equality with a text needs a value to be present, so this asks for a name that was
        // cleared, not for one that was never set.
        QCOMPARE(fixture.delegate.connectedSSID(), QString());
        QVERIFY(!fixture.delegate.autoJoinUnderWay());
        QCOMPARE(fixture.delegate.lastAutoJoinEnd(), UITableViewExAppDelegate::AutoJoinEnd::NoNetworkInRange);
    }

    void picksByTheRules_data()
    {
        QTest::addColumn<QJsonArray>("world");
        QTest::addColumn<QStringList>("known"); // "MAC=pass phrase"
        QTest::addColumn<QStringList>("ignored");
        // The signal setting is a percentage that sets the weakest strength accepted: its whole
        // part minus 100. A setting of 30 accepts -70 and stronger, 10 accepts -90 and stronger.
        QTest::addColumn<double>("signal");
        QTest::addColumn<int>("displaySecure");
        QTest::addColumn<QString>("expected"); // the MAC joined, or empty

        const QString open = QStringLiteral("OPEN"), wpa2 = QStringLiteral("WPA2");
        // The setting of 10 lets -80 through, so both networks qualify and the rule that known
        // comes before open decides, not the strength.
        QTest::newRow("known secured at -80 beats open at -40")
            << QJsonArray{worldNetwork("Open", "aa:00:00:00:00:01", -40, open),
                          worldNetwork("Home", "aa:00:00:00:00:02", -80, wpa2, passphrase("pw"))}
            << QStringList{"AA:00:00:00:00:02=pw"} << QStringList() << 10.0 << 1 << "aa:00:00:00:00:02";
        // Both lie above -70, and the weaker one stands first. A choice by strength would take the
        // second.
        QTest::newRow("of two open networks the driver's first")
            << QJsonArray{worldNetwork("Weak", "aa:00:00:00:00:01", -69, open),
                          worldNetwork("Strong", "aa:00:00:00:00:02", -35, open)}
            << QStringList() << QStringList() << 30.0 << 1 << "aa:00:00:00:00:01";
        QTest::newRow("no secured network without its display flag")
            << QJsonArray{worldNetwork("Home", "aa:00:00:00:00:02", -40, wpa2, passphrase("pw")),
                          worldNetwork("Open", "aa:00:00:00:00:01", -60, open)}
            << QStringList{"AA:00:00:00:00:02=pw"} << QStringList() << 30.0 << 0 << "aa:00:00:00:00:01";
        // The known network is tried first and refuses, and the attempt then moves on to the open
        // one and does not end there.
        QTest::newRow("a wrong stored pass phrase goes on to an open network")
            << QJsonArray{worldNetwork("Home", "aa:00:00:00:00:02", -40, wpa2, passphrase("pw")),
                          worldNetwork("Open", "aa:00:00:00:00:01", -60, open)}
            << QStringList{"AA:00:00:00:00:02=wrong"} << QStringList() << 30.0 << 1 << "aa:00:00:00:00:01";
        QTest::newRow("an unknown secured network is not tried")
            << QJsonArray{worldNetwork("Home", "aa:00:00:00:00:02", -40, wpa2, passphrase(""))}
            << QStringList() << QStringList() << 30.0 << 1 << "";
        // The last argument marks a network as ad-hoc. One is open and the other is known with the
        // right pass phrase, so nothing but the mode keeps them out.
        QTest::newRow("ad-hoc never")
            << QJsonArray{worldNetwork("Adhoc open", "aa:00:00:00:00:01", -40, open, {}, 1),
                          worldNetwork("Adhoc known", "aa:00:00:00:00:02", -40, wpa2, passphrase("pw"), 1)}
            << QStringList{"AA:00:00:00:00:02=pw"} << QStringList() << 30.0 << 1 << "";
        QTest::newRow("ignored never, known or not")
            << QJsonArray{worldNetwork("Ignored open", "aa:00:00:00:00:01", -40, open),
                          worldNetwork("Ignored known", "aa:00:00:00:00:02", -40, wpa2, passphrase("pw"))}
            << QStringList{"AA:00:00:00:00:02=pw"} << QStringList{"AA:00:00:00:00:01", "AA:00:00:00:00:02"}
            << 30.0 << 1 << "";
        // The saved entry takes its name from the same nameless scan. This differs from the hidden
        // network in aCopiedMacAddressNeverGetsThePassPhrase(), which was saved under a real name
        // and is joined.
        QTest::newRow("a known secured network without a name is skipped")
            << QJsonArray{worldNetwork(QString(), "aa:00:00:00:00:02", -40, wpa2, passphrase("pw"))}
            << QStringList{"AA:00:00:00:00:02=pw"} << QStringList() << 30.0 << 1 << "";
        // Only the letter case of the saved address differs. Its name, security and pass phrase
        // are those of the network, so the address alone prevents the match.
        QTest::newRow("a lower-case known entry does not match")
            << QJsonArray{worldNetwork("Home", "aa:00:00:00:00:02", -40, wpa2, passphrase("pw"))}
            << QStringList{"aa:00:00:00:00:02=pw"} << QStringList() << 30.0 << 1 << "";
        // 1 - 100 = -99 is the weakest accepted. The network at -100 stands first in the world and
        // would be taken if the limit were one lower.
        QTest::newRow("signal 1: -99 qualifies")
            << QJsonArray{worldNetwork("Far", "aa:00:00:00:00:01", -100, open),
                          worldNetwork("Edge", "aa:00:00:00:00:02", -99, open)}
            << QStringList() << QStringList() << 1.0 << 1 << "aa:00:00:00:00:02";
        // The fraction is dropped, not rounded: 30.9 counts as 30 and the limit is -70. Rounded to
        // 31 the limit would be -69 and neither network would do.
        QTest::newRow("signal 30.9: -70 qualifies, -71 not")
            << QJsonArray{worldNetwork("Below", "aa:00:00:00:00:01", -71, open),
                          worldNetwork("Edge", "aa:00:00:00:00:02", -70, open)}
            << QStringList() << QStringList() << 30.9 << 1 << "aa:00:00:00:00:02";
        // At 100 the limit is 0, so even -1 is too weak.
        QTest::newRow("signal 100: only 0 or more")
            << QJsonArray{worldNetwork("Close", "aa:00:00:00:00:01", -1, open),
                          worldNetwork("Touching", "aa:00:00:00:00:02", 0, open)}
            << QStringList() << QStringList() << 100.0 << 1 << "aa:00:00:00:00:02";
    }

    void picksByTheRules()
    {
        QFETCH(QJsonArray, world);
        QFETCH(QStringList, known);
        QFETCH(QStringList, ignored);
        QFETCH(double, signal);
        QFETCH(int, displaySecure);
        QFETCH(QString, expected);

        DelegateFixture fixture;
        fixture.setWorld(world);
        // An entry such as "AA:00:00:00:00:02=pw" is cut at its first "=". The name and security
        // word come from the scanned network, so the entry agrees with it in all but what the row
        // changes on purpose.
        for (const QString &entry : known) {
            const QString mac = entry.section(u'=', 0, 0);
            const ScanRecord network = scanned(world, mac);
            remember(fixture, mac, entry.section(u'=', 1), network.displayName(), network.securityWord);
        }
        for (const QString &mac : ignored)
            fixture.delegate.savedNetworks().ignore(mac, QStringLiteral("n"), QStringLiteral("WPA2"),
                                                    QStringLiteral("d"));
        // Comes after the lists are filled, as the last step before the attempt. The display flag
        // for open networks stays on in each row.
        switchOn(fixture, signal, 1, displaySecure);

        fixture.delegate.AutoConnectNetwork();
        fixture.settle();
        QCOMPARE(joined(fixture), expected);
        // A successful join is still under way here, as its internet check has not answered. It
        // has raised one alert, the progress. Where nothing was joined, the attempt is already
        // over and no alert was shown.
        QCOMPARE(fixture.delegate.autoJoinUnderWay(), !expected.isEmpty());
        QCOMPARE(fixture.alerts.alerts.size(), expected.isEmpty() ? 0 : 1);
        // Until the check after a join answers, there is no end to tell.
        if (expected.isEmpty())
            QCOMPARE(fixture.delegate.lastAutoJoinEnd(),
                     UITableViewExAppDelegate::AutoJoinEnd::NoneAcceptable);
        else
            QCOMPARE(fixture.delegate.lastAutoJoinEnd(), std::nullopt);
    }

    void aRefusalByEveryNetworkTriedIsTheEnd()
    {
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:02"), -40,
                                       QStringLiteral("WPA2"), passphrase(QStringLiteral("pw")))});
        remember(fixture, QStringLiteral("AA:00:00:00:00:02"), QStringLiteral("wrong"));
        switchOn(fixture);
        fixture.delegate.AutoConnectNetwork();
        fixture.settle();
        QCOMPARE(joined(fixture), QString());
        QVERIFY(fixture.alerts.alerts.isEmpty());
        // AllRefused means that at least one network was tried. NoneAcceptable, the end in the
        // table above, means that the rules left none to try. The refused attempt shows no alert
        // in either case.
        QCOMPARE(fixture.delegate.lastAutoJoinEnd(), UITableViewExAppDelegate::AutoJoinEnd::AllRefused);
    }

    void aCopiedMacAddressNeverGetsThePassPhrase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("security");
        QTest::addColumn<bool>("joined");

        // The saved entry is the same in all rows: Home Net with WPA2. Only what the network with
        // that address says of itself changes, and the name and the security both have to agree
        // before the pass phrase is used.
        QTest::newRow("the network it was saved for") << "Home Net"
                                                      << "WPA2" << true;
        QTest::newRow("same BSSID, other name") << "Totally Different"
                                                << "WPA2" << false;
        QTest::newRow("same name, WPA") << "Home Net"
                                        << "WPA" << false;
        QTest::newRow("same name, WEP") << "Home Net"
                                        << "WEP" << false;
        // An open network needs no pass phrase, yet it is not joined either: it carries the
        // address of a known network but not its security.
        QTest::newRow("same name, open") << "Home Net"
                                         << "OPEN" << false;
        QTest::newRow("other name, open") << "Free"
                                          << "OPEN" << false;
        // A hidden network says no name to differ from the saved one, and is joined under it.
        QTest::newRow("hidden") << ""
                                << "WPA2" << true;
        // Having no name excuses only the name. The security word must still be the saved one.
        QTest::newRow("hidden, WPA") << ""
                                     << "WPA" << false;
    }

    void aCopiedMacAddressNeverGetsThePassPhrase()
    {
        QFETCH(QString, name);
        QFETCH(QString, security);
        QFETCH(bool, joined);
        const QString mac = QStringLiteral("aa:00:00:00:00:02");
        DelegateFixture fixture;
        // The network takes the saved pass phrase: had it been given, the join would succeed.
        QJsonObject simulation = passphrase(QStringLiteral("s3cret"));
        // The scan gives no name for a hidden network, so its real one is put in the simulation
        // part. The join works only if it is made under the saved name.
        if (name.isEmpty())
            simulation.insert(QStringLiteral("name"), QStringLiteral("Home Net"));
        fixture.setWorld({worldNetwork(name.isEmpty() ? QString() : name, mac, -40, security, simulation)});
        // Saved in upper case because a lower-case entry never matches. Otherwise the rows that
        // expect no join would pass for the wrong reason.
        remember(fixture, mac.toUpper(), QStringLiteral("s3cret"), QStringLiteral("Home Net"),
                 QStringLiteral("WPA2"));
        // With the limit at -99 the strength of -40 plays no part in the outcome.
        switchOn(fixture, 1.0);
        // Capturing starts after the entry is saved, so the lines checked below belong to the join
        // alone.
        LogCapture log;

        fixture.delegate.AutoConnectNetwork();
        fixture.settle();
        // The class name is needed because the fetched flag of the same name hides the function.
        QCOMPARE(TestAutoConnectNetwork::joined(fixture), joined ? mac : QString());
        const QStringList warnings = log.lines().filter(QStringLiteral("Warning: not joining"));
        // One warning for a network that was held back and none for a join. It names the saved
        // entry, so the user can tell which one was meant.
        QCOMPARE(warnings.size(), joined ? 0 : 1);
        if (!joined)
            QVERIFY(warnings.first().contains(QStringLiteral("known network \"Home Net\" (WPA2)")));
        // Checked for the rows that join as well as for those that do not, since both paths write
        // to the log near the pass phrase.
        QVERIFY(!log.lines().join(u'\n').contains(QStringLiteral("s3cret")));
    }

    void aJoinShowsProgressAndChecksFourSecondsLater()
    {
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:02"), -50,
                                       QStringLiteral("WPA2"), passphrase(QStringLiteral("pw")))});
        remember(fixture, QStringLiteral("AA:00:00:00:00:02"), QStringLiteral("pw"));
        switchOn(fixture);
        fixture.delegate.AutoConnectNetwork();
        fixture.settle();

        QCOMPARE(fixture.alerts.alerts.size(), 1);
        const auto progress = fixture.alerts.alerts[0];
        QCOMPARE(progress->request.title, QStringLiteral("Home") + localizedString("autoConnectPopupMsgKey"));
        QVERIFY(progress->request.message.isEmpty());
        QVERIFY(progress->request.buttons.isEmpty());
        QCOMPARE(progress->request.activityIndicator, QRect(121, 45, 37, 37));
        // The delegate has to keep this very alert, as it is the one to dismiss when the outcome
        // is known.
        QCOMPARE(fixture.delegate.progressAlert(), progress);
        // The name waits here until the check has passed. Only then does it become the connected
        // name, as checked at the end of this test.
        QCOMPARE(fixture.delegate.connectedSSIDtmp(), QStringLiteral("Home"));

        // The internet answers a moment after the join: the outcome follows at once, not at 4 s.
        fixture.pass(1.0);
        // One second on nothing has answered, so the progress must still be showing.
        QVERIFY(progress->visible);
        fixture.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
        fixture.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        // Together 1.5 seconds have passed, well short of the limit of four. The progress closes
        // and the connection is reported within this step, which shows that the check is repeated
        // and not made once at the end.
        fixture.pass(0.5);
        QVERIFY(!progress->visible);
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("YES"));
        QCOMPARE(fixture.delegate.connectedSSID(), QStringLiteral("Home"));
        QVERIFY(!fixture.delegate.activityView().has_value());
    }

    void anOpenNetworkIsRememberedAtTheJoinAndKeptAfterAFailedCheck()
    {
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:bb:00:00:00:01"), -50,
                                       QStringLiteral("OPEN"))});
        switchOn(fixture);
        fixture.delegate.AutoConnectNetwork();
        fixture.settle();
        const auto rows =
            fixture.database.rows(QStringLiteral("select mac, ssid, security, password from known_list"));
        QCOMPARE(rows.size(), 1);
        // The address was scanned in lower case and is stored in upper case, the form in which
        // later joins look it up. The pass phrase of an open network is stored empty.
        QCOMPARE(rows[0], QVariantList({"AA:BB:00:00:00:01", "Cafe", "OPEN", ""}));

        // No answer: the outcome comes at 4.0 s, with the failure.
        fixture.pass(3.9);
        QVERIFY(fixture.alerts.alerts.last()->visible);
        QCOMPARE(fixture.alerts.alerts.size(), 1);
        // 3.9 + 0.1 reaches the four seconds exactly. The step before it shows that no failure is
        // told early.
        fixture.pass(0.1);
        // The failure is a second alert with its own message and not a new text in the progress
        // alert.
        QCOMPARE(fixture.alerts.alerts.size(), 2);
        QCOMPARE(fixture.alerts.alerts.last()->request.message, localizedString("internetAccessErrorMsgKey"));
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("NO"));
        // A failed internet check says nothing against the join itself, so the entry made at the
        // join stays, and stays single.
        QCOMPARE(fixture.database.rows(QStringLiteral("select mac from known_list")).size(), 1);
        const QList<SingleNetwork> listed = fixture.scan();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].network_type_flg(), 1);
    }

    void anOpenNetworkWithoutANameIsJoinedUnderTheTextAlone()
    {
        DelegateFixture fixture;
        // An open network may lack a name, unlike a known secured one, which the rules pass over.
        // The alert title is the name followed by a fixed text, so here only that text is left.
        fixture.setWorld(
            {worldNetwork(QString(), QStringLiteral("aa:bb:00:00:00:01"), -50, QStringLiteral("OPEN"))});
        switchOn(fixture);
        fixture.delegate.AutoConnectNetwork();
        fixture.settle();
        QCOMPARE(fixture.alerts.alerts.size(), 1);
        QCOMPARE(fixture.alerts.alerts[0]->request.title, localizedString("autoConnectPopupMsgKey"));
        QCOMPARE(fixture.delegate.connectedSSIDtmp(), QString());
    }

    void theFirstAttemptRunsOneSecondAfterStartUp()
    {
        DelegateFixture fixture;
        switchOn(fixture);
        fixture.delegate.applicationDidFinishLaunching();
        fixture.settle();
        // The two steps lie on either side of the second: nothing has been checked at 0.99, and
        // the check starts as 1.00 is reached. A shorter delay fails the first comparison, a
        // longer one the second.
        fixture.runLoop.advance(0.99);
        QCOMPARE(fixture.reachability.checks, 0);
        fixture.runLoop.advance(0.01);
        QCOMPARE(fixture.reachability.checks, 1);
    }

    void aBusyDriverDelaysTheJoinButDoesNotSkipIt()
    {
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:01"), -40,
                                       QStringLiteral("OPEN"))});
        switchOn(fixture);
        // A rescan that fires at the same moment has the driver first.
        fixture.delegate.scanNetwork([](const QList<SingleNetwork> &) {});
        fixture.delegate.AutoConnectNetwork();
        // Settling lets the rescan finish and then the join that waited for the driver. Were the
        // attempt dropped because the driver was busy, no network would be joined.
        fixture.settle();
        QCOMPARE(joined(fixture), QStringLiteral("aa:00:00:00:00:01"));
        QVERIFY(fixture.delegate.autoJoinUnderWay());
    }

    void aJoinByHandAbandonsTheAutomaticOne()
    {
        DelegateFixture fixture;
        // The delay of one second keeps the automatic join open long enough for the join by hand
        // to cut in. The slow network is stronger and stands first, so the automatic join picks
        // it.
        fixture.setWorld({worldNetwork(QStringLiteral("Slow"), QStringLiteral("aa:00:00:00:00:01"), -40,
                                       QStringLiteral("OPEN"), QJsonObject{{QStringLiteral("delay"), 1.0}}),
                          worldNetwork(QStringLiteral("Mine"), QStringLiteral("aa:00:00:00:00:02"), -50,
                                       QStringLiteral("OPEN"))});
        switchOn(fixture);
        fixture.delegate.AutoConnectNetwork();
        // The join by hand is to arrive in the middle of things, so the test waits until the
        // service is really at work.
        QTRY_VERIFY(!fixture.delegate.networkService().isIdle());
        ManualConnection byHand(fixture.delegate);
        byHand.connect({QStringLiteral("Mine"), QStringLiteral("AA:00:00:00:00:02"), QStringLiteral("OPEN")},
                       std::nullopt, [](int) {});
        // The automatic join gives way at the call itself, before the one by hand has any result,
        // and its end is told as Superseded.
        QVERIFY(!fixture.delegate.autoJoinUnderWay());
        QCOMPARE(fixture.delegate.lastAutoJoinEnd(), UITableViewExAppDelegate::AutoJoinEnd::Superseded);
        // A timer that fires during the join by hand starts nothing.
        fixture.delegate.AutoConnectNetwork();
        QVERIFY(!fixture.delegate.autoJoinUnderWay());
        fixture.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
        fixture.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        // Long enough for the delayed join to finish and for the check of four seconds after it,
        // so a late result of the abandoned join would show in the comparisons below.
        fixture.pass(5.0);
        // The device ends on the network chosen by hand, and only its alerts were shown.
        QCOMPARE(joined(fixture), QStringLiteral("aa:00:00:00:00:02"));
        // The delegate holds the address as it was given by hand, in upper case, while the state
        // file holds it as the world spells it.
        QCOMPARE(fixture.delegate.connectionState().mac(), QStringLiteral("AA:00:00:00:00:02"));
        // The abandoned join remembered nothing; the one by hand, as its setting says.
        QVERIFY(!fixture.database.rows(QStringLiteral("select mac from known_list"))
                     .contains(QVariantList{QStringLiteral("AA:00:00:00:00:01")}));
        // Both alerts belong to the join by hand. A progress or failure alert from the abandoned
        // one would raise the count.
        QCOMPARE(fixture.alerts.alerts.size(), 2);
        QCOMPARE(fixture.alerts.alerts.last()->request.message, localizedString("connectSuccessMsgKey"));
    }

    void thePassPhraseShowsNowhere()
    {
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:02"), -50,
                                       QStringLiteral("WPA2"), passphrase(QStringLiteral("s3cr3t-phrase")))});
        remember(fixture, QStringLiteral("AA:00:00:00:00:02"), QStringLiteral("s3cr3t-phrase"));
        switchOn(fixture);
        // The log is captured before the attempt starts, so it covers the choice, the join and the
        // check.
        LogCapture log;
        fixture.delegate.AutoConnectNetwork();
        // Four seconds bring the attempt to its failing outcome, so the text of the failure is
        // examined along with the progress.
        fixture.pass(4.0);
        // Only the first part of the pass phrase is searched for, so one that is cut short or
        // wrapped is found as well.
        QVERIFY(!log.lines().join(u'\n').contains(QStringLiteral("s3cr3t")));
        QVERIFY(!fixture.alerts.shown().join(u'\n').contains(QStringLiteral("s3cr3t")));
        // The raw bytes of the file are searched and not the rows, since a plain copy could also
        // remain outside the current records. The entry was saved just before, so the phrase has
        // been through the database code.
        QVERIFY(!fixture.database.fileBytes().contains("s3cr3t"));
    }
};

// No widgets are made here, as the alerts are only recorded, so the test runs without a GUI
// application.
QTEST_GUILESS_MAIN(TestAutoConnectNetwork)
#include "test_auto_connect_network.moc"
