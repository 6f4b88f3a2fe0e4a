/*
 * Drives ManualConnection against a simulated radio, recorded alerts and a clock the test moves by
 * hand. A test describes the networks in range with setWorld, loads the setup with
 * getSetupDataFromDB, makes the internet reachable if it should answer, and then calls connect.
 * After that, settle lets the driver's answer arrive and pass moves simulated time through the
 * wait for the internet. The outcome is read from the last alert, the delegate's connection state,
 * the known_list table and the pass phrase store. The order matters: a setup changed after it was
 * loaded does not reach the join.
 */
#include "Classes/ManualConnection.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"
#include "support/Heartbeat.h"
#include "support/LogCapture.h"
#include "support/WorldNetwork.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QThread>

// A join by hand: which access point it joins, what it says for each result, what it keeps.
class TestManualConnection : public QObject
{
    Q_OBJECT

private:
    // Reads the access point the simulated radio is on from its own state file, not from the
    // delegate, so a test can compare what the radio did with what the application believes. A
    // missing or unreadable file gives an empty text, which then fails the comparison with a MAC
    // address.
    static QString joined(const DelegateFixture &fixture)
    {
        QFile state(fixture.statePath());
        state.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(state.readAll()).object().value(QLatin1String("BSSID")).toString();
    }

private slots:
    void resultsAreToldByTheirMessage_data()
    {
        // The associate column is the result the simulated radio gives for Home. It matters only
        // in the rows that ask for Home; the last two leave it at 0 and fail because no network in
        // range carries the name asked for.
        QTest::addColumn<int>("associate");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("messageKey");
        QTest::newRow("time-out") << -6 << "Home"
                                  << "timeoutMsgKey";
        QTest::newRow("authentication refused") << -26 << "Home"
                                                << "authenticationFailMsgKey";
        QTest::newRow("other failure") << -1 << "Home"
                                       << "connectFailMsgKey";
        QTest::newRow("not permitted") << 1001 << "Home"
                                       << "joinNotPermittedMsgKey";
        QTest::newRow("needs a profile made beforehand") << 1002 << "Home"
                                                         << "enterpriseProfileMsgKey";
        QTest::newRow("a security the system cannot join") << 1003 << "Home"
                                                           << "securityNotSupportedMsgKey";
        QTest::newRow("not in the scan") << 0 << "Elsewhere"
                                         << "connectFailMsgKey";
        QTest::newRow("a hidden network's placeholder name") << 0 << "[hidden]"
                                                             << "connectFailMsgKey";
    }

    void resultsAreToldByTheirMessage()
    {
        QFETCH(int, associate);
        QFETCH(QString, name);
        QFETCH(QString, messageKey);
        DelegateFixture fixture;
        // One access point answers with the row's code, the other has no name. The nameless one
        // serves the placeholder row: "[hidden]" is a text for the screen and must not be taken as
        // a match for an empty name.
        fixture.setWorld(
            {worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -50,
                          QStringLiteral("WPA2"), withPassphrase(QStringLiteral("pw"), associate)),
             worldNetwork(QString(), QStringLiteral("aa:00:00:00:00:02"), -50, QStringLiteral("OPEN"))});
        fixture.delegate.getSetupDataFromDB();
        // Starts from YES so that the check at the end can tell a status left alone from one set
        // to NO by the failed join.
        fixture.delegate.setConnectionStatus(QStringLiteral("YES"));
        ManualConnection connection(fixture.delegate);
        connection.connect({name, QStringLiteral("AA:00:00:00:00:01"), QStringLiteral("WPA2")},
                           QStringLiteral("pw"), [](int) {});
        fixture.settle();
        // Told as soon as the driver answers, the progress alert gone, and nothing written.
        QCOMPARE(fixture.alerts.alerts.size(), 2);
        QVERIFY(!fixture.alerts.alerts[0]->visible);
        const auto outcome = fixture.alerts.alerts[1];
        // The expected text comes from the same string table, so a row tests which key was chosen
        // and not its wording. QString::arg warns when a text has no place marker, hence the
        // condition.
        QString message = localizedString(messageKey.toLatin1().constData());
        // Named by the network's security word.
        if (message.contains(u"%1"))
            message = message.arg(QStringLiteral("WPA2"));
        QCOMPARE(outcome->request.message, message);
        // Catches a marker that neither side filled, such as a %2, which the comparison above
        // would let through because both texts would still hold it.
        QVERIFY(!outcome->request.message.contains(u'%'));
        QCOMPARE(outcome->request.buttons, QStringList{localizedString("CancelButtonKey")});
        // The same value is expected in each row, whatever code the driver gave: a join answered
        // with -6 ends with NotInScan here just as one for an unknown name does. The message is
        // what tells the failures apart.
        QCOMPARE(connection.CONNECT_RESULT(), int(JoinResult::NotInScan));
        QVERIFY(!connection.inProgress());
        QVERIFY(!fixture.delegate.connectedSSID().has_value());
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("YES"));
        QVERIFY(fixture.database.rows(QStringLiteral("select * from known_list")).isEmpty());
    }

    void aJoinWaitsForTheInternetThenRemembers_data()
    {
        // The wait is the longest the outcome may take, in simulated seconds. savePassword is
        // written to save_password_flg and doubles as the number of rows expected in known_list, 1
        // or 0.
        QTest::addColumn<QString>("security");
        QTest::addColumn<double>("wait");
        QTest::addColumn<int>("savePassword");
        QTest::newRow("open, saved") << "OPEN" << 4.0 << 1;
        QTest::newRow("secured, saved") << "WPA2" << 5.0 << 1;
        QTest::newRow("secured, not saved") << "WPA2" << 5.0 << 0;
    }

    void aJoinWaitsForTheInternetThenRemembers()
    {
        QFETCH(QString, security);
        QFETCH(double, wait);
        QFETCH(int, savePassword);
        DelegateFixture fixture;
        // The twins share name and security and differ in MAC address and strength. The one picked
        // is also the stronger, -40 against -70, so a radio found on the first shows that neither
        // the choice on screen nor the signal decided.
        fixture.setWorld({worldNetwork(QStringLiteral("Twin"), QStringLiteral("aa:00:00:00:00:01"), -70,
                                       security, withPassphrase(QStringLiteral("right"))),
                          worldNetwork(QStringLiteral("Twin"), QStringLiteral("aa:00:00:00:00:02"), -40,
                                       security, withPassphrase(QStringLiteral("right")))});
        // Written straight to the table, so it has to come before getSetupDataFromDB, which reads
        // the setting into the delegate.
        fixture.database.exec(QStringLiteral("update setup_tab set save_password_flg=%1").arg(savePassword));
        fixture.delegate.getSetupDataFromDB();
        // Capturing starts before the join, so that what the join logs can be searched for the
        // pass phrase at the end.
        LogCapture log;
        ManualConnection connection(fixture.delegate);
        // The second twin is the one on screen; the driver's first of that name is joined.
        connection.connect({QStringLiteral("Twin"), QStringLiteral("AA:00:00:00:00:02"), security},
                           QStringLiteral("right"), [](int) {});
        fixture.settle();
        QCOMPARE(joined(fixture), QStringLiteral("aa:00:00:00:00:01"));
        // The radio has joined by now, yet the progress alert is still the only one and no name is
        // set: the network counts as connected only once the internet answers.
        QCOMPARE(fixture.alerts.alerts.size(), 1);
        QCOMPARE(fixture.alerts.alerts[0]->request.title,
                 localizedString("connectingToNetworkMsgKey") + QStringLiteral(" Twin…"));
        QVERIFY(fixture.alerts.alerts[0]->request.activityIndicator.has_value());
        QVERIFY(!fixture.delegate.connectedSSID().has_value());

        // The internet answers before the wait is over: the outcome follows at once.
        fixture.pass(wait - 1.0);
        // For WPA2 the clock stands at 4.0 of 5.0 seconds here, and the half second passed below
        // brings it to 4.5. The alert therefore closes because the internet became reachable and
        // not because the wait ran out. For OPEN the numbers are 3.0 and 3.5 of 4.0.
        QVERIFY(fixture.alerts.alerts[0]->visible);
        fixture.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
        fixture.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        fixture.pass(0.5);
        QVERIFY(!fixture.alerts.alerts[0]->visible);
        QCOMPARE(fixture.alerts.alerts.last()->request.message, localizedString("connectSuccessMsgKey"));
        QCOMPARE(fixture.delegate.connectedSSID(), QStringLiteral("Twin"));
        // The access point joined is the connected one, not its twin on screen.
        QCOMPARE(fixture.delegate.connectionState().mac(), QStringLiteral("AA:00:00:00:00:01"));
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("YES"));
        QVERIFY(connection.online());

        const auto rows =
            fixture.database.rows(QStringLiteral("select mac, ssid, security, password from known_list"));
        QCOMPARE(rows.size(), savePassword);
        if (savePassword) {
            // The row carries the MAC address picked on screen, ending in 02, although the
            // connection state names the one joined, ending in 01. The password column stays empty
            // because the pass phrase goes to the store, under the same address as the row.
            QCOMPARE(rows[0], QVariantList({"AA:00:00:00:00:02", "Twin", security, ""}));
            // The open network was handed "right" too, but no store entry may come of it; only the
            // WPA2 row expects one.
            QCOMPARE(fixture.store.read(QStringLiteral("AA:00:00:00:00:02")).has_value(),
                     security != u"OPEN");
        }
        // The raw bytes are searched and not just the columns, so a pass phrase left in another
        // table, or in a part of the file that queries no longer show, would be found as well.
        QVERIFY(!fixture.database.fileBytes().contains("right"));
        QVERIFY(!log.lines().join(u'\n').contains(QStringLiteral("right")));
    }

    // A network typed by name, with no MAC address, is kept under the access point the driver
    // says it joined, by the name typed. A driver that cannot say leaves nothing to keep it
    // under: the outcome tells so, unless nothing was to be kept anyway.
    void aNetworkJoinedByNameIsKeptUnderTheAccessPointJoined_data()
    {
        QTest::addColumn<bool>("driverTells");
        QTest::addColumn<int>("savePassword");
        QTest::newRow("the simulated radio") << true << 1;
        QTest::newRow("a driver that cannot tell") << false << 1;
        QTest::newRow("a driver that cannot tell, nothing kept") << false << 0;
    }

    void aNetworkJoinedByNameIsKeptUnderTheAccessPointJoined()
    {
        QFETCH(bool, driverTells);
        QFETCH(int, savePassword);
        // As a scan shows it, this network has an empty name. "Attic" is known to the simulated
        // radio alone, which lets a join by that name succeed.
        const QJsonObject hidden =
            worldNetwork(QString(), QStringLiteral("aa:00:00:00:00:07"), -50, QStringLiteral("WPA2"),
                         QJsonObject{{QStringLiteral("passphrase"), QStringLiteral("pw")},
                                     {QStringLiteral("name"), QStringLiteral("Attic")}});
        // The driver is a constructor argument, so it has to be chosen before the networks are
        // described. The two drivers take their networks from different places, which is why the
        // branches below differ.
        DelegateFixture fixture(NetworkService::defaultDriverLimit,
                                driverTells ? QStringLiteral(ZORVI_SIM_DRIVER)
                                            : QStringLiteral(ZORVI_SCAN_LIST_DRIVER));
        const QString scanList = fixture.database.directory() + QStringLiteral("/scan-list.json");
        if (driverTells) {
            fixture.setWorld({hidden});
        } else {
            // The list holds the record as a plain scan would report it: without the "sim" part
            // and with the name still empty.
            QJsonObject listed = hidden;
            listed.remove(QStringLiteral("sim"));
            QFile file(scanList);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(QJsonArray{listed}).toJson());
            // The driver finds the list through the environment, so the variable has to be set
            // before connect. The file is closed, and with that written out, when the QFile leaves
            // this branch.
            qputenv("ZORVI_SCAN_LIST", QFile::encodeName(scanList));
        }
        fixture.database.exec(QStringLiteral("update setup_tab set save_password_flg=%1").arg(savePassword));
        fixture.delegate.getSetupDataFromDB();
        // With the internet reachable from the start, settle alone brings the outcome and no
        // simulated time has to pass.
        fixture.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
        fixture.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        ManualConnection connection(fixture.delegate);
        connection.connect(
            {QStringLiteral("Attic"), QString(), QStringLiteral("WPA2"), ManualConnection::NameFrom::Typed},
            QStringLiteral("pw"), [](int) {});
        fixture.settle();
        // The variable belongs to the whole process. It is cleared before the checks, since a
        // failing one returns at once and would leave it set for the tests that follow.
        qunsetenv("ZORVI_SCAN_LIST");
        QVERIFY(connection.online());
        QString message = localizedString("connectSuccessMsgKey");
        if (!driverTells && savePassword)
            message += u' ' + localizedString("notKeptWithoutMacMsgKey");
        QCOMPARE(fixture.alerts.alerts.last()->request.message, message);
        const auto rows = fixture.database.rows(QStringLiteral("select mac, ssid, security from known_list"));
        if (driverTells) {
            // The radio reports the address in lower case, while the table, the store and the
            // connection state are expected to hold it in upper case. Sharing one spelling is what
            // lets a row find its pass phrase.
            QCOMPARE(rows, QList<QVariantList>{QVariantList({"AA:00:00:00:00:07", "Attic", "WPA2"})});
            QCOMPARE(fixture.store.read(QStringLiteral("AA:00:00:00:00:07")), QStringLiteral("pw"));
            QCOMPARE(fixture.delegate.connectionState().mac(), QStringLiteral("AA:00:00:00:00:07"));
        } else {
            QVERIFY(rows.isEmpty());
        }
    }

    // The system joined with a key of its own and never tried the one typed, which may be
    // wrong: the person is told, and nothing of the join is kept, least of all that key over
    // the one Zorvi may keep already.
    void aKeyTheSystemKeepsIsToldAndTheGivenOneIsNotKept_data()
    {
        // A null text stands for no entry at all, so the test asks isNull and not isEmpty; an
        // empty text would mean a kept pass phrase of no length.
        QTest::addColumn<QString>("keptByZorvi");
        QTest::newRow("unknown to Zorvi") << QString();
        QTest::newRow("known to Zorvi with another pass phrase") << "old pw";
    }

    void aKeyTheSystemKeepsIsToldAndTheGivenOneIsNotKept()
    {
        QFETCH(QString, keptByZorvi);
        DelegateFixture fixture;
        // The network accepts "pw", but "kept" makes the radio use a key of its own. The join
        // below thus succeeds although it is given "wrong pw".
        fixture.setWorld({worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -50,
                                       QStringLiteral("WPA2"),
                                       QJsonObject{{QStringLiteral("passphrase"), QStringLiteral("pw")},
                                                   {QStringLiteral("kept"), true}})});
        fixture.database.exec(QStringLiteral("update setup_tab set save_password_flg=1"));
        fixture.delegate.getSetupDataFromDB();
        if (!keptByZorvi.isNull())
            fixture.delegate.savedNetworks().replaceKnown(QStringLiteral("AA:00:00:00:00:01"),
                                                          QStringLiteral("Home"), QStringLiteral("WPA2"),
                                                          keptByZorvi, QStringLiteral("2027-01-01 10:00:00"));
        // Taken after the entry is made and before the join. Whole rows are compared later, so a
        // changed time of the entry would show too, not only a changed name or address.
        const auto before = fixture.database.rows(QStringLiteral("select * from known_list"));
        fixture.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
        fixture.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        ManualConnection connection(fixture.delegate);
        connection.connect(
            {QStringLiteral("Home"), QStringLiteral("AA:00:00:00:00:01"), QStringLiteral("WPA2")},
            QStringLiteral("wrong pw"), [](int) {});
        fixture.settle();
        QVERIFY(connection.online());
        QCOMPARE(fixture.alerts.alerts.last()->request.message,
                 localizedString("connectSuccessMsgKey") + u' ' +
                     localizedString("passphraseNotTriedMsgKey"));
        QCOMPARE(fixture.delegate.connectedSSID(), QStringLiteral("Home"));
        QCOMPARE(fixture.database.rows(QStringLiteral("select * from known_list")), before);
        QCOMPARE(fixture.store.read(QStringLiteral("AA:00:00:00:00:01")),
                 keptByZorvi.isNull() ? std::nullopt : std::optional(keptByZorvi));

        // The next join that tries the pass phrase given keeps it again.
        fixture.setWorld({worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -50,
                                       QStringLiteral("WPA2"), withPassphrase(QStringLiteral("pw")))});
        // The same connection object joins again, now without "kept" in the world. The store goes
        // from nothing, or from "old pw", to "pw", which shows that holding back the pass phrase
        // was bound to the one join and did not stick to the object.
        connection.connect(
            {QStringLiteral("Home"), QStringLiteral("AA:00:00:00:00:01"), QStringLiteral("WPA2")},
            QStringLiteral("pw"), [](int) {});
        fixture.settle();
        QCOMPARE(fixture.alerts.alerts.last()->request.message, localizedString("connectSuccessMsgKey"));
        QCOMPARE(fixture.store.read(QStringLiteral("AA:00:00:00:00:01")), QStringLiteral("pw"));
    }

    void noInternetLeavesTheStateButStillRemembers_data()
    {
        QTest::addColumn<QString>("security");
        QTest::addColumn<double>("wait");
        QTest::newRow("open") << "OPEN" << 4.0;
        QTest::newRow("secured") << "WPA2" << 5.0;
    }

    void noInternetLeavesTheStateButStillRemembers()
    {
        QFETCH(QString, security);
        QFETCH(double, wait);
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:03"), -50,
                                       security, withPassphrase(QStringLiteral("right")))});
        fixture.delegate.getSetupDataFromDB();
        ManualConnection connection(fixture.delegate);
        // Reachability stays as the fixture sets it up, with no internet, so nothing can end the
        // wait early.
        connection.connect({QStringLiteral("Cafe"), QStringLiteral("AA:00:00:00:00:03"), security},
                           QStringLiteral("right"), [](int) {});
        // At the latest at the end of the wait, the outcome says so.
        fixture.pass(wait - 0.1);
        // At 3.9 seconds for an open network, or 4.9 for a secured one, the progress alert is
        // still alone. The next tenth completes the wait, so the outcome may come neither early
        // nor late.
        QCOMPARE(fixture.alerts.alerts.size(), 1);
        QVERIFY(connection.inProgress());
        fixture.pass(0.1);
        QCOMPARE(fixture.alerts.alerts.last()->request.message, localizedString("internetAccessErrorMsgKey"));
        QCOMPARE(fixture.alerts.alerts.last()->request.buttons, QStringList{localizedString("OkButtonKey")});
        // The join itself worked, so the network is remembered, but without the internet it does
        // not count as connected: no name is set and the status is NO. This test leaves
        // save_password_flg alone, so the row depends on the setting a new database starts with.
        QVERIFY(!fixture.delegate.connectedSSID().has_value());
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("NO"));
        QCOMPARE(fixture.database.rows(QStringLiteral("select mac from known_list")).size(), 1);
        QVERIFY(!connection.online());
    }

    void anEmptyPassPhraseIsPassedAsEmptyText()
    {
        DelegateFixture fixture;
        // An empty pass phrase and std::nullopt are different arguments: the first is a text of no
        // length, the second, which the open networks below use, gives none. The radio expects the
        // empty text here, and being found on this access point shows that the join was accepted.
        fixture.setWorld({worldNetwork(QStringLiteral("Blank"), QStringLiteral("aa:00:00:00:00:04"), -50,
                                       QStringLiteral("WPA2"), withPassphrase(QStringLiteral("")))});
        fixture.delegate.getSetupDataFromDB();
        ManualConnection connection(fixture.delegate);
        connection.connect(
            {QStringLiteral("Blank"), QStringLiteral("AA:00:00:00:00:04"), QStringLiteral("WPA2")},
            QStringLiteral(""), [](int) {});
        fixture.settle();
        QCOMPARE(joined(fixture), QStringLiteral("aa:00:00:00:00:04"));
    }

    // A join the simulated radio takes a while over, for what happens while it works.
    static void slowWorld(DelegateFixture &fixture, double delay)
    {
        // The delay is in seconds of real time, not of the simulated clock: a caller that passes
        // 1.0 can measure at least 1000 ms.
        fixture.setWorld(
            {worldNetwork(QStringLiteral("Slow"), QStringLiteral("aa:00:00:00:00:05"), -50,
                          QStringLiteral("OPEN"), QJsonObject{{QStringLiteral("delay"), delay}})});
        fixture.delegate.getSetupDataFromDB();
    }

    void theWindowLivesThroughASlowJoin()
    {
        DelegateFixture fixture;
        slowWorld(fixture, 1.0);
        // Started before connect, so that time lost inside connect itself would show as a gap too.
        Heartbeat beat;
        ManualConnection connection(fixture.delegate);
        connection.connect(
            {QStringLiteral("Slow"), QStringLiteral("AA:00:00:00:00:05"), QStringLiteral("OPEN")},
            std::nullopt, [](int) {});
        // The progress alert is up, with its way out, before the driver has answered.
        QVERIFY(connection.inProgress());
        QCOMPARE(fixture.alerts.alerts.size(), 1);
        QVERIFY(fixture.alerts.alerts[0]->visible);
        QCOMPARE(fixture.alerts.alerts[0]->request.buttons, QStringList{localizedString("CancelButtonKey")});
        // Proves that the checks above were made while the join was still running and not after an
        // early answer.
        QVERIFY(!fixture.delegate.networkService().isIdle());
        fixture.settle();
        QVERIFY(beat.elapsed() >= 1000);
        // The event loop ran all along: the timer kept its beat.
        QVERIFY2(beat.beats().size() > 50, qPrintable(QString::number(beat.beats().size())));
        // A join done on this thread would stop the timer for the whole second and leave one gap
        // of about 1000 ms, five times what is allowed.
        QVERIFY2(beat.longestGap() < 200, qPrintable(QString::number(beat.longestGap())));
        QCOMPARE(joined(fixture), QStringLiteral("aa:00:00:00:00:05"));
    }

    void cancelWritesNothingAndDropsTheLateResult()
    {
        DelegateFixture fixture;
        slowWorld(fixture, 1.0);
        fixture.database.exec(QStringLiteral("update setup_tab set save_password_flg=1"));
        // slowWorld loaded the setup before the flag was changed, so it is loaded again. With
        // saving switched on, an empty known_list at the end is owed to the cancel and not to the
        // setting.
        fixture.delegate.getSetupDataFromDB();
        fixture.delegate.setConnectedSSID(QStringLiteral("Before"), QStringLiteral("AA:00:00:00:00:09"));
        fixture.delegate.setConnectionStatus(QStringLiteral("YES"));
        fixture.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
        fixture.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        ManualConnection connection(fixture.delegate);
        connection.connect(
            {QStringLiteral("Slow"), QStringLiteral("AA:00:00:00:00:05"), QStringLiteral("OPEN")},
            std::nullopt, [](int) {});
        // Real time, a fifth of the radio's delay: long enough for the driver to begin the join,
        // too short for it to finish.
        QTest::qWait(200);
        // The user presses the progress alert's Cancel.
        fixture.alerts.answer(fixture.alerts.alerts[0], 0);
        fixture.runLoop.advance(0);
        QVERIFY(!connection.inProgress());
        // Longer than the 5 seconds a secured join may wait, so an outcome still on its way would
        // appear as a second alert.
        fixture.pass(6.0);
        QCOMPARE(fixture.alerts.alerts.size(), 1);
        QVERIFY(fixture.database.rows(QStringLiteral("select * from known_list")).isEmpty());
        // Nothing of the join is written; what the state says is where the driver says the
        // device is: the simulated radio left the old network for the join it was told to stop.
        QCOMPARE(fixture.delegate.connectedSSID(), QString());
        // The name above is present but empty, since an optional without a value would not equal
        // QString(). The address, by contrast, has no value at all.
        QVERIFY(!fixture.delegate.connectionState().mac());
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("NO"));
    }

    void cancelWhileQueuedLeavesTheDeviceAndTheStateAsTheyWere()
    {
        DelegateFixture fixture;
        slowWorld(fixture, 1.0);
        // Replaces the list slowWorld set, so that both the network to be joined first and the
        // slow one are in range.
        fixture.setWorld({worldNetwork(QStringLiteral("Slow"), QStringLiteral("aa:00:00:00:00:05"), -50,
                                       QStringLiteral("OPEN"), QJsonObject{{QStringLiteral("delay"), 1.0}}),
                          worldNetwork(QStringLiteral("Before"), QStringLiteral("aa:00:00:00:00:09"), -50,
                                       QStringLiteral("OPEN"))});
        fixture.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
        fixture.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        ManualConnection first(fixture.delegate);
        // A real join and not a state set by hand, so the radio's own file names this access point
        // as well and can be checked at the end.
        first.connect({QStringLiteral("Before"), QStringLiteral("AA:00:00:00:00:09"), QStringLiteral("OPEN")},
                      std::nullopt, [](int) {});
        fixture.settle();
        QCOMPARE(fixture.delegate.connectionState().mac(), QStringLiteral("AA:00:00:00:00:09"));
        // A join queued behind a slow scan is cancelled before the driver ever sees it.
        fixture.delegate.networkService().run<int>(
            [](WirelessDriver &, const std::atomic<bool> &) {
                // The work ignores the stop flag it is handed and holds the service for the full
                // 300 ms, so the second join is still waiting its turn when cancel is called right
                // after connect.
                QThread::msleep(300);
                return 0;
            },
            [](int) {});
        ManualConnection second(fixture.delegate);
        second.connect({QStringLiteral("Slow"), QStringLiteral("AA:00:00:00:00:05"), QStringLiteral("OPEN")},
                       std::nullopt, [](int) {});
        second.cancel();
        fixture.settle();
        // The radio never left its access point, so the status stays YES. In the test before this
        // one the join had already begun, the radio had left, and the status became NO.
        QCOMPARE(joined(fixture), QStringLiteral("aa:00:00:00:00:09"));
        QCOMPARE(fixture.delegate.connectionState().mac(), QStringLiteral("AA:00:00:00:00:09"));
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("YES"));
    }
};

QTEST_GUILESS_MAIN(TestManualConnection)
#include "test_manual_connection.moc"
