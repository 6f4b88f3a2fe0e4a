#include "App/MainWindow.h"
#include "Classes/RootViewController.h"
#include "Classes/SingleNetworkViewController.h"
#include "Gui/ActivityIndicator.h"
#include "Gui/AdBannerView.h"
#include "Gui/ApplicationLook.h"
#include "Gui/NavigationStack.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"
#include "support/LogCapture.h"
#include "support/WorldNetwork.h"

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// The home tab in the window: the refresh procedure, its timers and shakes, on the manual clock.
class TestRootViewController : public QObject
{
    Q_OBJECT

private:
    struct Fixture
    {
        Fixture()
        {
            base.setWorld({worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -40,
                                        QStringLiteral("WPA2")),
                           worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -70,
                                        QStringLiteral("OPEN"))});
            base.delegate.applicationDidFinishLaunching();
            // Made after the start-up, as the application makes it: it shows the start-up scan.
            windowHolder = std::make_unique<MainWindow>(base.delegate, true);
        }
        DelegateFixture base;
        std::unique_ptr<MainWindow> windowHolder;
        MainWindow &window() { return *windowHolder; }
        RootViewController &root() { return *windowHolder->rootViewController(); }
    };

    static QString countMessage(int count)
    {
        return localizedString("totalNetworkMsgKey") + u' ' + QString::number(count) + u' ';
    }

private slots:
    void showsTheStartUpScanAndNoMessageBeforeTheFirstRefresh()
    {
        Fixture fixture;
        QCOMPARE(fixture.root().WiFiList().size(), 2);
        QCOMPARE(fixture.root().listView()->model()->rowCount(), 2);
        QCOMPARE(fixture.root().headerMessage(), QString());
        QCOMPARE(fixture.window().tabs()->count(), 4);
        QCOMPARE(fixture.window().tabs()->tabText(0), localizedString("homeKey"));
        QCOMPARE(fixture.window().tabs()->tabText(3), localizedString("aboutKey"));
    }

    void oneEmptyScanIsIgnoredTwoEmptyTheList()
    {
        Fixture fixture;
        fixture.root().reloadTableDataByButton();
        QCOMPARE(fixture.root().headerMessage(), countMessage(2));
        QVERIFY(!fixture.root().refreshButtonShown());
        fixture.base.runLoop.advance(1.0);
        QVERIFY(fixture.root().refreshButtonShown());

        fixture.base.setWorld({});
        fixture.root().reloadTableDataByButton();
        QCOMPARE(fixture.root().WiFiList().size(), 2);
        QCOMPARE(fixture.root().dataDropCount(), 1);
        QCOMPARE(fixture.root().headerMessage(), countMessage(2));
        QVERIFY(fixture.base.delegate.zorviList().isEmpty());

        fixture.root().reloadTableDataByButton();
        QCOMPARE(fixture.root().WiFiList().size(), 0);
        QCOMPARE(fixture.root().dataDropCount(), 0);
        QCOMPARE(fixture.root().listView()->model()->rowCount(), 0);
        QCOMPARE(fixture.root().headerMessage(), localizedString("networkStatusMsgKey"));
    }

    void timersRunOnlyWhileTheListIsVisible()
    {
        Fixture fixture;
        fixture.base.database.exec(QStringLiteral(
            "update setup_tab set auto_scan_flg=0, auto_connect_flg=1, display_open_network=0"));
        fixture.base.delegate.getSetupDataFromDB();
        fixture.window().show();
        const int before = fixture.base.reachability.checks;
        fixture.base.runLoop.advance(61);
        // The automatic join ran on its 15-second timer; the rescan timer refreshed nothing.
        QVERIFY(fixture.base.reachability.checks - before >= 4);
        QCOMPARE(fixture.root().headerMessage(), QString());

        fixture.window().tabs()->setCurrentIndex(1);
        const int hidden = fixture.base.reachability.checks;
        fixture.base.runLoop.advance(61);
        QCOMPARE(fixture.base.reachability.checks, hidden);
    }

    void aShakeRefreshesOnlyWhenSwitchedOn()
    {
        Fixture fixture;
        fixture.window().show();
        QCOMPARE(fixture.base.accelerometer.startedInterval, 0.04);
        fixture.base.accelerometer.sample(0, 0, -1);
        QCOMPARE(fixture.root().headerMessage(), QString());
        fixture.base.accelerometer.sample(3.0, -2.0, -1.0);
        QCOMPARE(fixture.root().headerMessage(), countMessage(2));

        fixture.base.database.exec(QStringLiteral("update setup_tab set scan_on_shake=0"));
        fixture.base.delegate.getSetupDataFromDB();
        fixture.base.setWorld({});
        // Switched off, and shown over by another tab: samples still arrive, but nothing refreshes.
        fixture.window().tabs()->setCurrentIndex(2);
        fixture.base.accelerometer.sample(-3.0, 2.0, -1.0);
        QCOMPARE(fixture.root().dataDropCount(), 0);
    }

    void aChosenRowFillsAndOpensTheDetailScreen()
    {
        DelegateFixture base;
        base.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:0b:cc:00:00:01"), -60,
                                    QStringLiteral("OPEN"))});
        base.delegate.applicationDidFinishLaunching();
        base.delegate.setConnectedSSID(QStringLiteral("Cafe"));
        MainWindow window(base.delegate, true);
        window.show();
        RootViewController &root = *window.rootViewController();
        // Before any refresh no connected name was copied: the detail icon shows no connection.
        root.selectRow(0);
        QVERIFY(root.fruitView());
        QCOMPARE(root.navigationStack()->top(), root.fruitView());
        const auto &fields = root.fruitView()->fields();
        QCOMPARE(fields.title, QStringLiteral("Cafe"));
        QCOMPARE(fields.mac, QStringLiteral("AA:0B:CC:00:00:01"));
        QCOMPARE(fields.authentication, QStringLiteral("OPEN"));
        QCOMPARE(fields.strength, QStringLiteral("40"));
        QCOMPARE(fields.securityStatusIcon, QStringLiteral("unlock.png"));

        root.navigationStack()->pop();
        QCOMPARE(root.navigationStack()->top(), &root);
        // After a refresh the detail icon goes by the name alone, whatever the status.
        root.reloadTableDataByButton();
        SingleNetworkViewController *detail = root.fruitView();
        root.selectRow(0);
        QCOMPARE(root.fruitView(), detail);
        QCOMPARE(detail->fields().securityStatusIcon, QStringLiteral("unlock_in.png"));
        root.selectRow(5);
        QCOMPARE(root.navigationStack()->depth(), 2);
    }

    void timersStopWhileTheDetailScreenIsShown()
    {
        Fixture fixture;
        fixture.base.database.exec(
            QStringLiteral("update setup_tab set auto_connect_flg=1, display_open_network=0"));
        fixture.base.delegate.getSetupDataFromDB();
        fixture.window().show();
        fixture.base.runLoop.advance(2); // the start-up attempt
        fixture.root().selectRow(0);
        const int covered = fixture.base.reachability.checks;
        fixture.base.runLoop.advance(61);
        QCOMPARE(fixture.base.reachability.checks, covered);
        fixture.root().navigationStack()->pop();
        fixture.base.runLoop.advance(61);
        QVERIFY(fixture.base.reachability.checks > covered);
    }

    void theBannerRowFollowsItsCallbacksAtTheNextReload()
    {
        DelegateFixture base;
        base.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:0b:cc:00:00:01"), -60,
                                    QStringLiteral("OPEN"))});
        base.delegate.applicationDidFinishLaunching();
        LogCapture log;
        MainWindow window(base.delegate, true);
        window.show();
        RootViewController &root = *window.rootViewController();
        QCOMPARE(base.analytics.pages, QStringList{"/app/iphone/zorvi/3.0/ListView"});
        QCOMPARE(base.analytics.dispatchPeriod, 10);
        // This build has no ad endpoint: the banner fails, and the list has no banner row.
        QTRY_COMPARE(log.lines().filter(QStringLiteral("Failed to receive ad with error: ")).size(), 1);
        QCOMPARE(root.bannerRowCount(), 0);

        emit root.adBanner()->adReceived();
        QVERIFY(log.lines().contains(QStringLiteral("Received ad")));
        QCOMPARE(root.bannerRowCount(), 1);
        QCOMPARE(root.listView()->model()->rowCount(), 1); // not before the next reload
        // Meanwhile it slides up over the foot of the list in a second.
        QVERIFY(root.adBanner()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(root.adBanner()->pos(),
                                  QPoint(0, root.height() - root.adBanner()->height()), 3000);
        root.reloadTableDataByButton();
        QAbstractItemModel *rows = root.listView()->model();
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(root.listView()->sizeHintForRow(0), 54);
        QCOMPARE(root.listView()->sizeHintForRow(1), 47);
        root.selectRow(0);
        QVERIFY(!root.fruitView());
        root.selectRow(1);
        QCOMPARE(root.fruitView()->fields().title, QStringLiteral("Cafe"));
        root.navigationStack()->pop();

        // Two empty scans leave the banner row alone in the list.
        base.setWorld({});
        root.reloadTableDataByButton();
        root.reloadTableDataByButton();
        QCOMPARE(rows->rowCount(), 1);
        root.selectRow(0);
        QCOMPARE(root.navigationStack()->depth(), 1);

        emit root.adBanner()->adFailed(QStringLiteral("gone"));
        root.reloadTableDataByButton();
        QCOMPARE(rows->rowCount(), 0);
    }

    void aRefusedPageViewIsOneLogLine()
    {
        DelegateFixture base;
        base.analytics.refuse = true;
        LogCapture log;
        MainWindow window(base.delegate, true);
        QCOMPARE(log.lines().filter(QStringLiteral("Page view not reported")).size(), 1);
    }

    void theConnectButtonJoinsWithThePromptsPassPhrase()
    {
        DelegateFixture base;
        base.setWorld({worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -40,
                                    QStringLiteral("WPA2"),
                                    QJsonObject{{QStringLiteral("passphrase"), QStringLiteral("right")}}),
                       worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -50,
                                    QStringLiteral("OPEN"))});
        base.delegate.applicationDidFinishLaunching();
        base.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
        base.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        MainWindow window(base.delegate, true);
        window.show();
        RootViewController &root = *window.rootViewController();
        root.selectRow(1); // Home: secured, listed after the open Cafe
        SingleNetworkViewController &detail = *root.fruitView();
        QCOMPARE(detail.fields().networkName, QStringLiteral("Home"));

        detail.inputPWD();
        auto prompt = base.alerts.alerts.last();
        QCOMPARE(prompt->request.title, localizedString("PasswordEntryRequestMsgKey"));
        QVERIFY(prompt->request.entryField && prompt->request.entryField->masked);
        QCOMPARE(prompt->request.buttons,
                 QStringList({localizedString("CancelButtonKey"), localizedString("OkButtonKey")}));
        base.alerts.answer(prompt, 0); // cancel: nothing happens
        base.runLoop.advance(0);
        QCOMPARE(base.alerts.alerts.size(), 1);

        detail.inputPWD();
        prompt = base.alerts.alerts.last();
        prompt->typed = QStringLiteral("wrong");
        base.alerts.answer(prompt, 1);
        base.runLoop.advance(0);
        QCOMPARE(base.alerts.alerts.last()->request.message, localizedString("authenticationFailMsgKey"));
        QVERIFY(!detail.PasswordVal().has_value());

        detail.inputPWD();
        prompt = base.alerts.alerts.last();
        prompt->typed = QStringLiteral("right");
        base.alerts.answer(prompt, 1);
        base.runLoop.advance(5.0);
        QCOMPARE(base.alerts.alerts.last()->request.message, localizedString("connectSuccessMsgKey"));
        QCOMPARE(detail.PasswordVal(), QStringLiteral("right"));
        QCOMPARE(base.delegate.connectedSSID(), QStringLiteral("Home"));

        // Back on the list, the next refresh shows it known and connected.
        root.navigationStack()->pop();
        root.reloadTableDataByButton();
        const QModelIndex home = root.listView()->model()->index(0, 0);
        QCOMPARE(home.data(Qt::UserRole + 1).toString(), QStringLiteral("Home"));
        QCOMPARE(home.data(Qt::UserRole + 5).toString(), QStringLiteral("loc_known_connected.png"));
    }

    void anOpenNetworkNeverPrompts()
    {
        DelegateFixture base;
        base.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -50,
                                    QStringLiteral("OPEN"))});
        base.delegate.applicationDidFinishLaunching();
        MainWindow window(base.delegate, true);
        window.rootViewController()->selectRow(0);
        window.rootViewController()->fruitView()->inputPWD();
        QCOMPARE(base.alerts.alerts.size(), 1);
        QVERIFY(!base.alerts.alerts[0]->request.entryField);
        QVERIFY(base.alerts.alerts[0]->request.activityIndicator);
    }

    void namesArePlainText()
    {
        DelegateFixture base;
        base.setWorld({worldNetwork(QStringLiteral("<b>x</b><img src=a>\u202Eevil"),
                                    QStringLiteral("aa:00:00:00:00:01"), -40, QStringLiteral("OPEN"))});
        base.delegate.applicationDidFinishLaunching();
        MainWindow window(base.delegate, true);
        const QModelIndex first = window.rootViewController()->listView()->model()->index(0, 0);
        QCOMPARE(first.data(Qt::UserRole + 1).toString(), QStringLiteral("<b>x</b><img src=a>\\u202eevil"));
    }

    void theWindowFitsFromAPhoneToADesktop()
    {
        Fixture fixture;
        ApplicationLook::apply();
        MainWindow &window = fixture.window();
        window.show();
        QListView &list = *fixture.root().listView();

        // The narrowest phone: no sideways scrolling, every tab inside the bar.
        window.resize(320, 480);
        QTest::qWait(20);
        QVERIFY(!list.horizontalScrollBar()->isVisible());
        QVERIFY(list.visualRect(list.model()->index(0, 0)).right() < list.viewport()->width());
        QTabBar &tabs = *window.tabs()->tabBar();
        QVERIFY(tabs.tabRect(tabs.count() - 1).right() < tabs.width());

        // While a refresh runs, the header's wheel turns, and it stops when the refresh is done.
        auto *wheel = window.findChild<ActivityIndicator *>(QStringLiteral("ActivityIndicator"));
        fixture.root().reloadTableDataByButton();
        QVERIFY(wheel->isTurning());
        fixture.base.runLoop.advance(1.0);
        QVERIFY(!wheel->isTurning());

        // A desktop window keeps the detail card at a readable width, in the middle.
        window.resize(1000, 640);
        fixture.root().selectRow(0);
        QTest::qWait(20);
        const QWidget *column = window.findChild<QWidget *>(QStringLiteral("detailColumn"));
        QCOMPARE(column->width(), 560);
        const int centre = column->mapTo(&window, column->rect().center()).x();
        QVERIFY2(qAbs(centre - window.width() / 2) <= 2, qPrintable(QString::number(centre)));
        qApp->setStyleSheet(QString());
    }

    void screenshot()
    {
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (directory.isEmpty())
            QSKIP("set ZORVI_SCREENSHOT_DIR to keep a picture of the window");
        DelegateFixture base;
        QFile demo(QStringLiteral(ZORVI_SOURCE_DIR "/Drivers/sim/demo-world.json"));
        QVERIFY(demo.open(QIODevice::ReadOnly));
        base.setWorldText(demo.readAll());
        base.delegate.addToKnownList(QStringLiteral("C8:3A:35:5E:B1:02"), QStringLiteral("Linden Flat"),
                                     QStringLiteral("WPA2"), std::nullopt);
        base.delegate.applicationDidFinishLaunching();
        base.delegate.setConnectedSSID(QStringLiteral("Linden Flat"));
        base.delegate.setConnectionStatus(QStringLiteral("YES"));
        ApplicationLook::apply();
        MainWindow window(base.delegate, true);
        window.show();
        window.rootViewController()->reloadTableDataByButton();
        QVERIFY(window.grab().save(directory + QStringLiteral("/home-refreshing.png")));
        base.runLoop.advance(1.0);
        QVERIFY(window.grab().save(directory + QStringLiteral("/home.png")));
        // The narrowest window, as on a small phone.
        window.resize(320, 480);
        QTest::qWait(20);
        QVERIFY(window.grab().save(directory + QStringLiteral("/home-narrow.png")));
        window.resize(360, 640);
        QTest::qWait(20);
        window.rootViewController()->selectRow(0);
        QVERIFY(window.grab().save(directory + QStringLiteral("/detail.png")));
        // A wide window keeps the card and its button at a readable width, centred.
        window.resize(1000, 640);
        QTest::qWait(20);
        QVERIFY(window.grab().save(directory + QStringLiteral("/detail-wide.png")));
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(TestRootViewController)
#include "test_root_view_controller.moc"
