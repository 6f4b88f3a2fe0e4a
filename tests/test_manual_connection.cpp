#include "Classes/ManualConnection.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"
#include "support/LogCapture.h"
#include "support/WorldNetwork.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

// A join by hand: which access point it joins, what it says for each result, what it keeps.
class TestManualConnection : public QObject
{
    Q_OBJECT

private:
    static QString joined(const DelegateFixture &fixture)
    {
        QFile state(fixture.statePath());
        state.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(state.readAll()).object().value(QLatin1String("BSSID")).toString();
    }

private slots:
    void resultsAreToldByTheirMessage_data()
    {
        QTest::addColumn<int>("associate");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("messageKey");
        QTest::newRow("time-out") << -6 << "Home"
                                  << "timeoutMsgKey";
        QTest::newRow("authentication refused") << -26 << "Home"
                                                << "authenticationFailMsgKey";
        QTest::newRow("other failure") << -1 << "Home"
                                       << "connectFailMsgKey";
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
        fixture.setWorld(
            {worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -50,
                          QStringLiteral("WPA2"), withPassphrase(QStringLiteral("pw"), associate)),
             worldNetwork(QString(), QStringLiteral("aa:00:00:00:00:02"), -50, QStringLiteral("OPEN"))});
        fixture.delegate.getSetupDataFromDB();
        fixture.delegate.setConnectionStatus(QStringLiteral("YES"));
        ManualConnection connection(fixture.delegate);
        connection.connect({name, QStringLiteral("AA:00:00:00:00:01"), QStringLiteral("WPA2")},
                           QStringLiteral("pw"), [](int) {});
        // Told at once, with no progress alert, and nothing written.
        QCOMPARE(fixture.alerts.alerts.size(), 1);
        const auto outcome = fixture.alerts.alerts[0];
        QCOMPARE(outcome->request.message, localizedString(messageKey.toLatin1().constData()));
        QCOMPARE(outcome->request.buttons, QStringList{localizedString("CancelButtonKey")});
        QCOMPARE(connection.CONNECT_RESULT(), ManualConnection::notInScan);
        QVERIFY(!fixture.delegate.connectedSSID().has_value());
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("YES"));
        QVERIFY(fixture.database.rows(QStringLiteral("select * from known_list")).isEmpty());
    }

    void aJoinWaitsItsTimeThenChecksAndRemembers_data()
    {
        QTest::addColumn<QString>("security");
        QTest::addColumn<double>("wait");
        QTest::addColumn<int>("savePassword");
        QTest::newRow("open, saved") << "OPEN" << 4.0 << 1;
        QTest::newRow("secured, saved") << "WPA2" << 5.0 << 1;
        QTest::newRow("secured, not saved") << "WPA2" << 5.0 << 0;
    }

    void aJoinWaitsItsTimeThenChecksAndRemembers()
    {
        QFETCH(QString, security);
        QFETCH(double, wait);
        QFETCH(int, savePassword);
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Twin"), QStringLiteral("aa:00:00:00:00:01"), -70,
                                       security, withPassphrase(QStringLiteral("right"))),
                          worldNetwork(QStringLiteral("Twin"), QStringLiteral("aa:00:00:00:00:02"), -40,
                                       security, withPassphrase(QStringLiteral("right")))});
        fixture.database.exec(QStringLiteral("update setup_tab set save_password_flg=%1").arg(savePassword));
        fixture.delegate.getSetupDataFromDB();
        fixture.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
        fixture.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        LogCapture log;
        ManualConnection connection(fixture.delegate);
        // The second twin is the one on screen; the driver's first of that name is joined.
        connection.connect({QStringLiteral("Twin"), QStringLiteral("AA:00:00:00:00:02"), security},
                           QStringLiteral("right"), [](int) {});
        QCOMPARE(joined(fixture), QStringLiteral("aa:00:00:00:00:01"));
        QCOMPARE(fixture.alerts.alerts.size(), 1);
        QVERIFY(fixture.alerts.alerts[0]->request.activityIndicator.has_value());
        QVERIFY(!fixture.delegate.connectedSSID().has_value());

        fixture.runLoop.advance(wait - 0.1);
        QVERIFY(fixture.alerts.alerts[0]->visible);
        fixture.runLoop.advance(0.1);
        QVERIFY(!fixture.alerts.alerts[0]->visible);
        QCOMPARE(fixture.alerts.alerts.last()->request.message, localizedString("connectSuccessMsgKey"));
        QCOMPARE(fixture.delegate.connectedSSID(), QStringLiteral("Twin"));
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("YES"));
        QVERIFY(connection.online());

        const auto rows =
            fixture.database.rows(QStringLiteral("select mac, ssid, security, password from known_list"));
        QCOMPARE(rows.size(), savePassword);
        if (savePassword) {
            QCOMPARE(rows[0], QVariantList({"AA:00:00:00:00:02", "Twin", security, ""}));
            QCOMPARE(fixture.store.read(QStringLiteral("AA:00:00:00:00:02")).has_value(),
                     security != u"OPEN");
        }
        QVERIFY(!fixture.database.fileBytes().contains("right"));
        QVERIFY(!log.lines().join(u'\n').contains(QStringLiteral("right")));
    }

    void noInternetLeavesTheStateButStillRemembers()
    {
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:03"), -50,
                                       QStringLiteral("OPEN"))});
        fixture.delegate.getSetupDataFromDB();
        ManualConnection connection(fixture.delegate);
        connection.connect(
            {QStringLiteral("Cafe"), QStringLiteral("AA:00:00:00:00:03"), QStringLiteral("OPEN")},
            std::nullopt, [](int) {});
        fixture.runLoop.advance(4.0);
        QCOMPARE(fixture.alerts.alerts.last()->request.message, localizedString("internetAccessErrorMsgKey"));
        QCOMPARE(fixture.alerts.alerts.last()->request.buttons, QStringList{localizedString("OkButtonKey")});
        QVERIFY(!fixture.delegate.connectedSSID().has_value());
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("NO"));
        QCOMPARE(fixture.database.rows(QStringLiteral("select mac from known_list")).size(), 1);
        QVERIFY(!connection.online());
    }

    void anEmptyPassPhraseIsPassedAsEmptyText()
    {
        DelegateFixture fixture;
        fixture.setWorld({worldNetwork(QStringLiteral("Blank"), QStringLiteral("aa:00:00:00:00:04"), -50,
                                       QStringLiteral("WPA2"), withPassphrase(QStringLiteral("")))});
        fixture.delegate.getSetupDataFromDB();
        ManualConnection connection(fixture.delegate);
        connection.connect(
            {QStringLiteral("Blank"), QStringLiteral("AA:00:00:00:00:04"), QStringLiteral("WPA2")},
            QStringLiteral(""), [](int) {});
        QCOMPARE(joined(fixture), QStringLiteral("aa:00:00:00:00:04"));
    }
};

QTEST_GUILESS_MAIN(TestManualConnection)
#include "test_manual_connection.moc"
