/*
 * Runs the home tab inside a real MainWindow against a radio described in JSON, and reads the
 * outcome from the list model's roles, the header text, recorded alerts and log lines. The usual
 * path is to set a world, launch the delegate, let the driver settle, then build the window. Time
 * comes from two sources: timers move when a test calls advance or pass, while the driver's
 * answers are waited for with settle. A step that depends on both needs both calls. Settings
 * written to the database before launch are picked up by it, and later ones are loaded with
 * getSetupDataFromDB.
 */
#include "App/MainWindow.h"
#include "Classes/NetworkListModel.h"
#include "Classes/NetworkRowDelegate.h"
#include "Classes/RootViewController.h"
#include "Classes/ShareNetworkViewController.h"
#include "Classes/SingleNetworkViewController.h"
#include "Classes/UITableViewExAppDelegate.h"
#include "Gui/ActivityIndicator.h"
#include "Gui/AdBannerView.h"
#include "Gui/ApplicationLook.h"
#include "Gui/FittedText.h"
#include "Gui/NavigationStack.h"
#include "Gui/QtAlertPresenter.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"
#include "support/Heartbeat.h"
#include "support/LogCapture.h"
#include "support/WorldNetwork.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// The home tab in the window: the refresh procedure, its timers and shakes, on the manual clock,
// with the driver answering from its worker.
class TestRootViewController : public QObject
{
    Q_OBJECT

private:
    // The MAC addresses go in as lower case and come back from the model as upper case, so tests
    // look rows up with the upper-case form. The driver accepts just the pass phrase "right" for
    // Home, and Cafe needs none.
    static QJsonArray homeAndCafe()
    {
        return {worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -40,
                             QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right"))),
                worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -70,
                             QStringLiteral("OPEN"))};
    }

    // The start-up, waited for: the window takes the start-up scan's list when it is made.
    static void startUp(DelegateFixture &base)
    {
        base.delegate.applicationDidFinishLaunching();
        // A window built before the answer is in starts with no rows, as
        // theWheelTurnsUntilTheStartUpScanIsIn checks.
        base.settle();
    }

    // A window over a launched delegate, for tests that need nothing prepared beyond the world. A
    // test that must add known networks, a state file or settings before launch builds a
    // DelegateFixture itself.
    struct Fixture
    {
        explicit Fixture(const QJsonArray &world = homeAndCafe())
        {
            // The world has to be in place before launch, because the start-up scan reads it. The
            // window comes last, and for that reason it is held by pointer and not built as a
            // plain member.
            base.setWorld(world);
            startUp(base);
            windowHolder = std::make_unique<MainWindow>(base.delegate, true);
        }
        // Declared before the window and so destroyed after it: the window is built on
        // base.delegate and must not outlive it.
        DelegateFixture base;
        std::unique_ptr<MainWindow> windowHolder;
        MainWindow &window() { return *windowHolder; }
        RootViewController &root() { return *windowHolder->rootViewController(); }
        QAbstractItemModel &rows() { return *root().listView()->model(); }
        ActivityIndicator &wheel()
        {
            return *windowHolder->findChild<ActivityIndicator *>(QStringLiteral("ActivityIndicator"));
        }
    };

    // For 2 this gives the localized words, a space, "2" and one more space. The closing space
    // belongs to the header's text, and the comparisons are exact.
    static QString countMessage(int count)
    {
        return localizedString("totalNetworkMsgKey") + u' ' + QString::number(count) + u' ';
    }

    // A scan for the list logs one such line per network it lists.
    static qsizetype listedLines(const LogCapture &log)
    {
        return log.lines().filter(QRegularExpression(QStringLiteral("^known \\{"))).size();
    }

    // Finds a row by its address, since positions change with strength, connection and the banner
    // row. The comparison is exact, so the address must be in upper case. A network that is not
    // listed gives an invalid index, whose data is empty, so a comparison with an icon's name
    // fails cleanly.
    static QModelIndex rowOf(const QAbstractItemModel &rows, const QString &mac)
    {
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex index = rows.index(row, 0);
            if (index.data(NetworkListModel::MacRole).toString() == mac)
                return index;
        }
        return {};
    }

    // Collects the marked addresses in row order. Comparing the whole list shows in one step that
    // the right row is marked and that no other row is.
    static QStringList connectedMacs(const QAbstractItemModel &rows)
    {
        QStringList macs;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex index = rows.index(row, 0);
            if (index.data(NetworkListModel::ConnectedRole).toBool())
                macs << index.data(NetworkListModel::MacRole).toString();
        }
        return macs;
    }

    // Sets what the link check and the host check will answer from now on. Nothing is announced to
    // the delegate, which finds the change at its next check; a test that goes online in the
    // middle of a join therefore has to let the retry interval pass.
    static void online(DelegateFixture &base, bool reachable = true)
    {
        const auto status =
            reachable ? ReachabilityMonitor::ReachableViaWiFi : ReachabilityMonitor::NotReachable;
        base.reachability.linkStatus = status;
        base.reachability.hostStatus = status;
    }

    // Describes the association the machine already has, so it has to be written before launch. A
    // failed QVERIFY in here marks the test as failed but returns from this helper alone, and the
    // caller runs on.
    static void writeState(const DelegateFixture &base, const QJsonObject &state)
    {
        QFile file(base.statePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(QJsonDocument(state).toJson()) > 0);
    }

private slots:
    // Six failures in three rounds must give two alerts and six log lines. The alert is held back
    // for a message already told, even when a different failure came in between: the third round
    // repeats the first one's crash and adds no alert.
    void aDriverThatFailsIsToldOnceForEachFailure()
    {
        DelegateFixture base;
        // A copy of the fixture's services with just the driver library exchanged. The second
        // delegate's alerts therefore still land in base.alerts, where they are read below.
        PlatformServices platform = base.delegate.platform();
        platform.driverLibrary = QStringLiteral(ZORVI_HOSTILE_DRIVER);
        UITableViewExAppDelegate delegate(platform);
        MainWindow window(delegate, false);
        LogCapture log;
        // The driver reads its fault from the environment, so the variable is set before the
        // scans. Each scan is waited for before the next one starts, which keeps the captured flag
        // alive until the callback has run and shows that a scan is answered even when the driver
        // dies.
        const auto scanTwice = [&](const QByteArray &fault) {
            qputenv("ZORVI_HOSTILE_FAULT", fault);
            for (int scan = 0; scan < 2; ++scan) {
                bool answered = false;
                delegate.scanNetwork([&](const QList<SingleNetwork> &) { answered = true; });
                QTRY_VERIFY(answered);
            }
        };
        scanTwice("crash-in-scan");
        scanTwice("exit-in-scan");
        scanTwice("crash-in-scan");
        qunsetenv("ZORVI_HOSTILE_FAULT");

        QStringList told;
        for (const auto &alert : base.alerts.alerts) {
            // What holds for both alerts is checked here; the messages are gathered and compared
            // as one list, which also fixes their number and order.
            QCOMPARE(alert->request.title, localizedString("connectionStatusTitleMsgKey"));
            QCOMPARE(alert->request.buttons, QStringList{localizedString("OkButtonKey")});
            told << alert->request.message;
        }
        // The macro is a string literal from the build, joined to its neighbours by the compiler,
        // so the expected text carries the same path the delegate was given.
        const QString driver = QStringLiteral("The wireless driver " ZORVI_HOSTILE_DRIVER " ");
        QCOMPARE(told, QStringList({driver + QStringLiteral("crashed (signal 11, Segmentation fault)"),
                                    driver + QStringLiteral("exited with status 3")}));
        // The log has every one.
        QCOMPARE(log.lines().filter(driver).size(), 6);
    }

    // The notice starts out with the built-in world's name, and a path given later replaces that
    // name instead of standing beside it. The file's name is all that is looked for, so the words
    // around it can change freely.
    void theNoticeNamesTheSimulatedWorld()
    {
        Fixture fixture;
        auto *notice = fixture.window().findChild<QLabel *>(QStringLiteral("SimulationNotice"));
        QVERIFY(notice);
        QVERIFY(notice->text().contains(QStringLiteral("demo world")));
        fixture.window().setSimulatedWorld(QStringLiteral("/home/me/worlds/cafe-street.json"));
        QVERIFY2(notice->text().contains(QStringLiteral("cafe-street.json")), qPrintable(notice->text()));
        QVERIFY(!notice->text().contains(QStringLiteral("demo world")));
    }

    // The start-up scan fills the list without counting as a refresh, so two networks are listed
    // while the header still has no message. The refresh button is already back, because the scan
    // was over before the window was made.
    void showsTheStartUpScanAndNoMessageBeforeTheFirstRefresh()
    {
        Fixture fixture;
        QCOMPARE(fixture.root().WiFiList().size(), 2);
        QCOMPARE(fixture.rows().rowCount(), 2);
        QCOMPARE(fixture.root().headerMessage(), QString());
        QVERIFY(fixture.root().refreshButtonShown());
        QCOMPARE(fixture.window().tabs()->count(), 4);
        QCOMPARE(fixture.window().tabs()->tabText(0), localizedString("homeKey"));
        QCOMPARE(fixture.window().tabs()->tabText(3), localizedString("aboutKey"));
    }

    void theWheelTurnsUntilTheStartUpScanIsIn()
    {
        // In the application's order: the window first, the driver's answer after.
        DelegateFixture base;
        base.setWorld(homeAndCafe());
        // The callback is handed over before the window exists, so it reaches the controller
        // through this pointer, which is filled in further down. QPointer also turns null if the
        // controller is destroyed, and the callback then does nothing.
        QPointer<RootViewController> root;
        base.delegate.applicationDidFinishLaunching([&root] {
            if (root)
                root->startUpScanArrived();
        });
        MainWindow window(base.delegate, true);
        root = window.rootViewController();
        // The launch has asked for a scan that is not yet answered: no rows and no refresh button.
        // The answer, delivered while the fixture settles, brings both, and still no header
        // message.
        QVERIFY(!root->refreshButtonShown());
        QCOMPARE(root->listView()->model()->rowCount(), 0);
        base.settle();
        QVERIFY(root->refreshButtonShown());
        QCOMPARE(root->listView()->model()->rowCount(), 2);
        QCOMPARE(root->headerMessage(), QString());
    }

    // One empty answer is treated as a dropout and the rows stay; a second one in a row is
    // believed. The drop counter goes 0, 1, and back to 0 when the list is cleared, so the next
    // dropout starts its count afresh.
    void oneEmptyScanIsIgnoredTwoEmptyTheList()
    {
        Fixture fixture;
        fixture.root().reloadTableDataByButton();
        fixture.base.settle();
        QCOMPARE(fixture.root().headerMessage(), countMessage(2));
        // The answer is in, but the wheel goes on for one second of the manual clock before the
        // button returns.
        QVERIFY(!fixture.root().refreshButtonShown());
        fixture.base.runLoop.advance(1.0);
        QVERIFY(fixture.root().refreshButtonShown());

        fixture.base.setWorld({});
        fixture.root().reloadTableDataByButton();
        fixture.base.settle();
        QCOMPARE(fixture.root().WiFiList().size(), 2);
        QCOMPARE(fixture.root().dataDropCount(), 1);
        QCOMPARE(fixture.root().headerMessage(), countMessage(2));
        // The delegate already holds the empty result while the screen keeps two networks: the
        // controller's list is its own, and the two differ until the second empty scan.
        QVERIFY(fixture.base.delegate.zorviList().isEmpty());

        fixture.root().reloadTableDataByButton();
        fixture.base.settle();
        QCOMPARE(fixture.root().WiFiList().size(), 0);
        QCOMPARE(fixture.root().dataDropCount(), 0);
        QCOMPARE(fixture.rows().rowCount(), 0);
        QCOMPARE(fixture.root().headerMessage(), localizedString("networkStatusMsgKey"));
    }

    void refreshesInARowScanOnce_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("the button twice") << "button";
        QTest::newRow("the button, then the rescan timer") << "timer";
        QTest::newRow("the button, then a shake") << "shake";
    }

    // A second request made while a scan is under way must join it and not start another,
    // whichever of the three ways it comes in. The number of scans is read from the log, the state
    // of the screen from the model and the wheel.
    void refreshesInARowScanOnce()
    {
        QFETCH(QString, second);
        Fixture fixture;
        fixture.window().show();
        RootViewController &root = fixture.root();
        QJsonArray three = homeAndCafe();
        three.append(worldNetwork(QStringLiteral("Attic"), QStringLiteral("aa:00:00:00:00:03"), -60,
                                  QStringLiteral("WPA2")));
        // Three networks now, against two on screen, so the old list and the new answer can be
        // told apart by their row counts.
        fixture.base.setWorld(three);
        // A resting sample first. The shake below, 3.0, -2.0, -1.0, then differs from it by 3 and
        // 2 on two axes.
        fixture.base.accelerometer.sample(0, 0, -1);
        LogCapture log;

        root.reloadTableDataByButton();
        if (second == u"button")
            root.reloadTableDataByButton();
        else if (second == u"timer")
            root.reloadTableData();
        else
            fixture.base.accelerometer.sample(3.0, -2.0, -1.0);
        // Until the driver answers, the wheel turns over the list that was on screen.
        QVERIFY(root.refreshUnderWay());
        QVERIFY(fixture.wheel().isTurning());
        QCOMPARE(root.WiFiList().size(), 2);
        QCOMPARE(fixture.rows().rowCount(), 2);
        QCOMPARE(root.headerMessage(), QString());

        fixture.base.settle();
        // One scan of three networks logs three lines; a second scan for the second request would
        // have made it six.
        QCOMPARE(listedLines(log), 3);
        QVERIFY(!root.refreshUnderWay());
        QCOMPARE(fixture.rows().rowCount(), 3);
        QCOMPARE(root.headerMessage(), countMessage(3));

        // A refresh once the answer is in scans again, and the earlier refresh's second of
        // wheel does not stop the wheel of this one.
        fixture.base.runLoop.advance(0.5);
        root.reloadTableDataByButton();
        fixture.base.runLoop.advance(0.5);
        QVERIFY(fixture.wheel().isTurning());
        fixture.base.settle();
        // Three lines from the first scan and three from this one. The count also shows that the
        // request held back earlier was not kept for later.
        QCOMPARE(listedLines(log), 6);
        // The second refresh gets its own full second after its answer before the wheel stops.
        fixture.base.runLoop.advance(1.0);
        QVERIFY(!fixture.wheel().isTurning());
    }

    void theKeyboardRowAndTheTopRowStayWithTheirNetworks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("shift"); // how far the two rows move
        QTest::addColumn<bool>("byPixel");
        // The shift is added to rows 10 and 6. In "rotate", networks 0, 1 and 2 drop to the end,
        // so row 10 becomes 7 and row 6 becomes 3. In "drop" network 0 is gone, which gives 9 and
        // 5, and the banner row pushes them to 11 and 7.
        QTest::newRow("same order") << "none" << 0 << false;
        QTest::newRow("the three strongest now weakest") << "rotate" << -3 << false;
        QTest::newRow("a network above gone") << "drop" << -1 << false;
        QTest::newRow("a banner row above") << "banner" << 1 << false;
        QTest::newRow("part of a row scrolled, order changed") << "rotate" << -3 << true;
    }

    // A refresh may reorder, shorten or lengthen the list, yet the current row and the row at the
    // top edge must still belong to the same networks. The test fixes both by address, refreshes,
    // and then checks address, row number and pixel offset.
    void theKeyboardRowAndTheTopRowStayWithTheirNetworks()
    {
        QFETCH(QString, change);
        QFETCH(int, shift);
        QFETCH(bool, byPixel);
        // Networks "from" to 15, each 1 dB weaker than the one before, so at first the row equals
        // the number. Those below "weakened" lose another 50 dB: with 3, network 2 goes from -42
        // to -92 and falls behind network 15 at -55. The address ends in the number as two decimal
        // digits, which keeps it the same in each variant.
        const auto world = [](int from, int weakened) {
            QJsonArray networks;
            for (int number = from; number < 16; ++number)
                networks.append(
                    worldNetwork(QStringLiteral("Net %1").arg(number),
                                 QStringLiteral("aa:00:00:00:01:%1").arg(number, 2, 10, QChar(u'0')),
                                 number < weakened ? -90 - number : -40 - number, QStringLiteral("WPA2")));
            return networks;
        };
        Fixture fixture(world(0, 0));
        fixture.window().resize(360, 480);
        fixture.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window()));
        QListView &list = *fixture.root().listView();
        if (byPixel)
            list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        fixture.base.settle();
        // Without a scroll range, row 6 could not be brought to the top and the rest would prove
        // nothing.
        QVERIFY(list.verticalScrollBar()->maximum() > 0);

        const QString selected = QStringLiteral("AA:00:00:00:01:10");
        const QString top = QStringLiteral("AA:00:00:00:01:06");
        list.setCurrentIndex(rowOf(fixture.rows(), selected));
        list.scrollTo(rowOf(fixture.rows(), top), QAbstractItemView::PositionAtTop);
        // Moves 20 pixels into the top row, so its upper edge lies at -20. The refresh must bring
        // back that offset and not just the right row.
        if (byPixel)
            list.verticalScrollBar()->setValue(list.verticalScrollBar()->value() + 20);
        const QModelIndex topBefore = list.indexAt(QPoint(0, 0));
        QCOMPARE(topBefore.data(NetworkListModel::MacRole).toString(), top);
        const int offset = list.visualRect(topBefore).top();
        QCOMPARE(offset, byPixel ? -20 : 0);

        if (change == u"rotate")
            fixture.base.setWorld(world(0, 3));
        else if (change == u"drop")
            fixture.base.setWorld(world(1, 0));
        else if (change == u"banner")
            emit fixture.root().adBanner()->adReceived();
        fixture.root().reloadTableDataByButton();
        fixture.base.settle();

        // The selection and the scroll position are checked apart from each other, since one can
        // survive a reload while the other is lost.
        QCOMPARE(list.currentIndex().data(NetworkListModel::MacRole).toString(), selected);
        QCOMPARE(list.currentIndex().row(), 10 + shift);
        const QModelIndex topAfter = list.indexAt(QPoint(0, 0));
        QCOMPARE(topAfter.data(NetworkListModel::MacRole).toString(), top);
        QCOMPARE(topAfter.row(), 6 + shift);
        QCOMPARE(list.visualRect(topAfter).top(), offset);
    }

    void typingANameTakesTheKeyboardToItsRow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mac");
        QTest::newRow("whole name, below the fold") << "Radio WPA2"
                                                    << "AA:00:00:00:02:09";
        QTest::newRow("the start of a name, any case") << "radio we"
                                                       << "AA:00:00:00:02:08";
        QTest::newRow("a name that is not listed leaves the row") << "Nowhere"
                                                                  << "AA:00:00:00:02:00";
    }

    // Types into the focused list and expects the current row to follow the name. The two longer
    // names are weak, at -80 and -85, so they stand at the end, and reaching them takes scrolling
    // as well as a match.
    void typingANameTakesTheKeyboardToItsRow()
    {
        QFETCH(QString, typed);
        QFETCH(QString, mac);
        QJsonArray networks;
        // Eight names share the beginning "Radio " with the two wanted ones, so the search has to
        // use the typed text beyond its first letters. "radio we" and "Radio WPA2" part at the
        // eighth character.
        for (int number = 0; number < 8; ++number)
            networks.append(worldNetwork(QStringLiteral("Radio %1").arg(number),
                                         QStringLiteral("aa:00:00:00:02:%1").arg(number, 2, 10, QChar(u'0')),
                                         -40 - number, QStringLiteral("OPEN")));
        networks.append(worldNetwork(QStringLiteral("Radio WEP"), QStringLiteral("aa:00:00:00:02:08"), -80,
                                     QStringLiteral("WEP")));
        networks.append(worldNetwork(QStringLiteral("Radio WPA2"), QStringLiteral("aa:00:00:00:02:09"), -85,
                                     QStringLiteral("WPA2")));
        Fixture fixture(networks);
        fixture.window().resize(360, 400);
        fixture.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window()));
        fixture.base.settle();
        QListView &list = *fixture.root().listView();
        list.setFocus();
        // Starts from the first row, address ending in 00. That is also the expected address in
        // the case where nothing matches and the row must stay.
        list.setCurrentIndex(list.model()->index(0, 0));
        // The keys follow one another without a pause, so the list's keyboard search takes them as
        // one text and not as several one-letter searches.
        QTest::keyClicks(&list, typed);
        QCOMPARE(list.currentIndex().data(NetworkListModel::MacRole).toString(), mac);
        // Ten rows of 47 pixels make 470, more than the 400 of the whole window, so the last row
        // is in view only if the list has scrolled to it.
        QVERIFY(list.viewport()->rect().intersects(list.visualRect(list.currentIndex())));
    }

    // Uses the number of reachability checks as the sign that the automatic join ran. With the
    // list in view the count grows; with another tab in front it must stand still for the same 61
    // seconds.
    void timersRunOnlyWhileTheListIsVisible()
    {
        Fixture fixture;
        fixture.base.database.exec(QStringLiteral(
            "update setup_tab set auto_scan_flg=0, auto_connect_flg=1, display_open_network=0"));
        // The delegate took its settings at launch, so a change made in the table afterwards has
        // to be loaded again.
        fixture.base.delegate.getSetupDataFromDB();
        fixture.window().show();
        const int before = fixture.base.reachability.checks;
        fixture.base.pass(61);
        // The automatic join ran on its 15-second timer; the rescan timer refreshed nothing.
        QVERIFY(fixture.base.reachability.checks - before >= 4);
        // The header gets its message from a refresh, so an empty one shows that the rescan timer,
        // switched off above, started none.
        QCOMPARE(fixture.root().headerMessage(), QString());

        fixture.window().tabs()->setCurrentIndex(1);
        const int hidden = fixture.base.reachability.checks;
        fixture.base.pass(61);
        QCOMPARE(fixture.base.reachability.checks, hidden);
    }

    // The first sample has nothing to be compared with and must not refresh; the second, far from
    // it, must. Then the same gesture is made with the setting off, where nothing may happen.
    void aShakeRefreshesOnlyWhenSwitchedOn()
    {
        Fixture fixture;
        fixture.window().show();
        // 0.04 seconds between samples, which is 25 a second.
        QCOMPARE(fixture.base.accelerometer.startedInterval, 0.04);
        fixture.base.accelerometer.sample(0, 0, -1);
        fixture.base.settle();
        QCOMPARE(fixture.root().headerMessage(), QString());
        fixture.base.accelerometer.sample(3.0, -2.0, -1.0);
        fixture.base.settle();
        QCOMPARE(fixture.root().headerMessage(), countMessage(2));

        fixture.base.database.exec(QStringLiteral("update setup_tab set scan_on_shake=0"));
        fixture.base.delegate.getSetupDataFromDB();
        // An empty world makes an unwanted refresh visible: its empty scan would raise the drop
        // counter to 1.
        fixture.base.setWorld({});
        // Switched off, and shown over by another tab: samples still arrive, but nothing refreshes.
        fixture.window().tabs()->setCurrentIndex(2);
        // Differs from the last sample by 6 and 4, twice the movement that refreshed above, so it
        // is the setting that holds it back and not too weak a shake.
        fixture.base.accelerometer.sample(-3.0, 2.0, -1.0);
        QVERIFY(!fixture.root().refreshUnderWay());
        fixture.base.settle();
        QCOMPARE(fixture.root().dataDropCount(), 0);
    }

    // The simulated radio's shake shortcut refreshes on every press, not only the first few.
    void theShakeShortcutRefreshesEveryTime()
    {
        Fixture fixture;
        fixture.window().show();
        QApplication::setActiveWindow(&fixture.window());
        // Qt delivers a window's shortcut while that window is active, so the key press below
        // would be lost without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
        for (int press = 1; press <= 8; ++press) {
            // Odd presses find an empty world and even ones a single network. No two empty scans
            // follow each other, so a dropout on one press is made good on the next.
            fixture.base.setWorld(press % 2 ? QJsonArray{}
                                            : QJsonArray{worldNetwork(QStringLiteral("Cafe"),
                                                                      QStringLiteral("aa:00:00:00:00:02"),
                                                                      -45, QStringLiteral("OPEN"))});
            QTest::keyClick(&fixture.window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY2(fixture.root().refreshUnderWay(), qPrintable(QString::number(press)));
            fixture.base.settle();
            // Lets the second of wheel after the answer run out, so that the next press starts
            // from rest.
            fixture.base.runLoop.advance(1.0);
        }
    }

    // What the network is, on the screen, while the word saved networks are kept under stays;
    // and what the driver does not report (NetworkManager, wpa_supplicant and iwd give no noise
    // level) is said, not made up.
    void theDetailScreenShowsWhatTheNetworkIsAndKeepsItsWord_data()
    {
        QTest::addColumn<QJsonObject>("network");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QJsonObject modern = worldNetwork(QStringLiteral("Modern"), QStringLiteral("aa:0b:cc:00:00:02"), -60,
                                          QStringLiteral("WPA2"));
        // Offering both PSK and SAE changes what the screen says to WPA2/WPA3, while the word used
        // for saved networks remains WPA2.
        modern.insert(QStringLiteral("KEY_MGMT"), QJsonArray{QStringLiteral("PSK"), QStringLiteral("SAE")});
        QTest::newRow("WPA2/WPA3 kept as WPA2") << modern << "WPA2"
                                                << "lablAuthentication"
                                                << "WPA2/WPA3";
        QJsonObject quiet = worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:0b:cc:00:00:01"), -60,
                                         QStringLiteral("OPEN"));
        // The helper's networks come with a noise level, so the key has to be taken out to get a
        // driver that reports none.
        quiet.remove(QStringLiteral("NOISE"));
        QTest::newRow("no noise level") << quiet << "OPEN"
                                        << "lablNoise" << localizedString("notReportedMsgKey");
    }

    void theDetailScreenShowsWhatTheNetworkIsAndKeepsItsWord()
    {
        QFETCH(QJsonObject, network);
        QFETCH(QString, word);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        DelegateFixture base;
        base.setWorld({network});
        startUp(base);
        MainWindow window(base.delegate, true);
        window.show();
        RootViewController &root = *window.rootViewController();
        root.selectRow(0);
        QVERIFY(root.fruitView());
        // The field holds the word used for saving and the label holds what is read on screen.
        // They may differ, and a label's text must not find its way back into the field.
        QCOMPARE(root.fruitView()->fields().authentication, word);
        QCOMPARE(root.fruitView()->findChild<QLabel *>(label)->text(), shown);
    }

    // Follows one detail screen from its first opening through a refresh to the moment its network
    // becomes the connected one. A row is tied to the connection by its MAC address, so the same
    // name without an address changes no icon.
    void aChosenRowFillsAndOpensTheDetailScreen()
    {
        DelegateFixture base;
        base.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:0b:cc:00:00:01"), -60,
                                    QStringLiteral("OPEN"))});
        startUp(base);
        // A name alone marks no access point.
        base.delegate.setConnectedSSID(QStringLiteral("Cafe"));
        MainWindow window(base.delegate, true);
        window.show();
        RootViewController &root = *window.rootViewController();
        root.selectRow(0);
        QVERIFY(root.fruitView());
        QCOMPARE(root.navigationStack()->top(), root.fruitView());
        const auto &fields = root.fruitView()->fields();
        QCOMPARE(fields.title, QStringLiteral("Cafe"));
        QCOMPARE(fields.mac, QStringLiteral("AA:0B:CC:00:00:01"));
        QCOMPARE(fields.authentication, QStringLiteral("OPEN"));
        // The strength is turned into a positive figure, -60 dBm giving 40 here, and the address
        // is written in upper case whatever the driver sent.
        QCOMPARE(fields.strength, QStringLiteral("40"));
        // Shown with the driver's figure in dBm beside it, and the noise with its unit.
        QCOMPARE(root.fruitView()->findChild<QLabel *>(QStringLiteral("lablStrength"))->text(),
                 QStringLiteral("40 (-60 dBm)"));
        QCOMPARE(root.fruitView()->findChild<QLabel *>(QStringLiteral("lablNoise"))->text(),
                 QStringLiteral("-92 dBm"));
        QCOMPARE(fields.securityStatusIcon, QStringLiteral("unlock.png"));

        root.navigationStack()->pop();
        QCOMPARE(root.navigationStack()->top(), &root);
        root.reloadTableDataByButton();
        base.settle();
        SingleNetworkViewController *detail = root.fruitView();
        root.selectRow(0);
        // The same controller is filled again for the second choice and no new one is made, so the
        // pointer taken before is still good.
        QCOMPARE(root.fruitView(), detail);
        QCOMPARE(detail->fields().securityStatusIcon, QStringLiteral("unlock.png"));
        // Its own MAC address marks it on the screen shown, at once and whatever the status.
        base.delegate.setConnectedSSID(QStringLiteral("Cafe"), QStringLiteral("aa:0b:cc:00:00:01"));
        // The mark on this screen came although the status still says NO: for it the matching
        // address is enough.
        QCOMPARE(base.delegate.connectionStatus(), QStringLiteral("NO"));
        QCOMPARE(detail->fields().securityStatusIcon, QStringLiteral("unlock_in.png"));
        // The list has one row, so row 5 does not exist. The depth stays at 2, the list with the
        // detail screen on it.
        root.selectRow(5);
        QCOMPARE(root.navigationStack()->depth(), 2);
    }

    // Covering the list with the detail screen has to stop its timers just as another tab does,
    // and going back has to start them again.
    void timersStopWhileTheDetailScreenIsShown()
    {
        Fixture fixture;
        fixture.base.database.exec(
            QStringLiteral("update setup_tab set auto_connect_flg=1, display_open_network=0"));
        fixture.base.delegate.getSetupDataFromDB();
        fixture.window().show();
        // Run before the count is taken, so that the check made at the start is not mistaken for
        // one by a timer.
        fixture.base.pass(2); // the start-up attempt
        fixture.root().selectRow(0);
        const int covered = fixture.base.reachability.checks;
        fixture.base.pass(61);
        QCOMPARE(fixture.base.reachability.checks, covered);
        fixture.root().navigationStack()->pop();
        // After 61 more seconds back on the list the 15-second join timer has come due several
        // times, so the count must have risen.
        fixture.base.pass(61);
        QVERIFY(fixture.base.reachability.checks > covered);
    }

    // The banner's signals change the number of banner rows at once, but the model follows at the
    // next reload. The test walks through failure, arrival, a list with nothing but the banner in
    // it, and failure again.
    void theBannerRowFollowsItsCallbacksAtTheNextReload()
    {
        DelegateFixture base;
        base.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:0b:cc:00:00:01"), -60,
                                    QStringLiteral("OPEN"))});
        startUp(base);
        LogCapture log;
        MainWindow window(base.delegate, true);
        window.show();
        RootViewController &root = *window.rootViewController();
        // Building the window reports the page view and sets the period, so both are already
        // recorded before anything is refreshed.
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
        // The slide runs in real time too. Three seconds leave room for a slow machine, and the
        // resting place is the left edge with the banner's foot on the foot of the view.
        QTRY_COMPARE_WITH_TIMEOUT(root.adBanner()->pos(),
                                  QPoint(0, root.height() - root.adBanner()->height()), 3000);
        root.reloadTableDataByButton();
        base.settle();
        QAbstractItemModel *rows = root.listView()->model();
        QCOMPARE(rows->rowCount(), 2);
        // The banner row is higher than a network's, 54 pixels against 47, and it moves the
        // networks down by one: Cafe is now row 1.
        QCOMPARE(root.listView()->sizeHintForRow(0), 54);
        QCOMPARE(root.listView()->sizeHintForRow(1), 47);
        root.selectRow(0);
        // Choosing the banner row opens nothing, so no detail controller has been made yet.
        QVERIFY(!root.fruitView());
        root.selectRow(1);
        QCOMPARE(root.fruitView()->fields().title, QStringLiteral("Cafe"));
        root.navigationStack()->pop();

        // Two empty scans leave the banner row alone in the list.
        base.setWorld({});
        root.reloadTableDataByButton();
        base.settle();
        root.reloadTableDataByButton();
        base.settle();
        // The first empty scan is passed over and the second clears the networks. The banner row
        // is not a network and stays.
        QCOMPARE(rows->rowCount(), 1);
        root.selectRow(0);
        QCOMPARE(root.navigationStack()->depth(), 1);

        emit root.adBanner()->adFailed(QStringLiteral("gone"));
        root.reloadTableDataByButton();
        base.settle();
        QCOMPARE(rows->rowCount(), 0);
    }

    void aRefusedPageViewIsOneLogLine()
    {
        DelegateFixture base;
        base.analytics.refuse = true;
        LogCapture log;
        MainWindow window(base.delegate, true);
        // The refusal is noted once and the window is built all the same.
        QCOMPARE(log.lines().filter(QStringLiteral("Page view not reported")).size(), 1);
    }

    // Goes through the prompt three times: cancelled, with a wrong pass phrase, and with the right
    // one. An answer takes two steps to work through: advance(0) runs what it put on the run loop,
    // then settle waits for the driver.
    void theConnectButtonJoinsWithThePromptsPassPhrase()
    {
        DelegateFixture base;
        base.setWorld({worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -40,
                                    QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right"))),
                       worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -50,
                                    QStringLiteral("OPEN"))});
        startUp(base);
        // Reachable before the join starts, because a join counts as a success once the internet
        // check has passed.
        online(base);
        MainWindow window(base.delegate, true);
        window.show();
        RootViewController &root = *window.rootViewController();
        root.selectRow(1); // Home: secured, listed after the open Cafe
        SingleNetworkViewController &detail = *root.fruitView();
        QCOMPARE(detail.fields().networkName, QStringLiteral("Home"));

        detail.inputPWD();
        // Alerts are recorded in order, so the newest is the prompt just opened. Its buttons are
        // numbered from 0: cancel is 0 and OK is 1.
        auto prompt = base.alerts.alerts.last();
        QCOMPARE(prompt->request.title, localizedString("PasswordEntryRequestMsgKey"));
        QVERIFY(prompt->request.entryField && prompt->request.entryField->masked);
        QCOMPARE(prompt->request.buttons,
                 QStringList({localizedString("CancelButtonKey"), localizedString("OkButtonKey")}));
        base.alerts.answer(prompt, 0); // cancel: nothing happens
        base.runLoop.advance(0);
        base.settle();
        // Still just the prompt itself: cancelling neither started a join nor brought up a
        // message.
        QCOMPARE(base.alerts.alerts.size(), 1);

        detail.inputPWD();
        prompt = base.alerts.alerts.last();
        prompt->typed = QStringLiteral("wrong");
        base.alerts.answer(prompt, 1);
        base.runLoop.advance(0);
        base.settle();
        QCOMPARE(base.alerts.alerts.last()->request.message, localizedString("authenticationFailMsgKey"));
        // A refused pass phrase is not kept, so the next prompt starts without it.
        QVERIFY(!detail.PasswordVal().has_value());

        detail.inputPWD();
        prompt = base.alerts.alerts.last();
        prompt->typed = QStringLiteral("right");
        base.alerts.answer(prompt, 1);
        base.runLoop.advance(0);
        // The internet answers at once, so the outcome needs no time on the clock.
        base.settle();
        QCOMPARE(base.alerts.alerts.last()->request.message, localizedString("connectSuccessMsgKey"));
        QCOMPARE(detail.PasswordVal(), QStringLiteral("right"));
        QCOMPARE(base.delegate.connectedSSID().value_or(QString()), QStringLiteral("Home"));

        // Back on the list it is marked connected at once; the next refresh shows it known too.
        root.navigationStack()->pop();
        QAbstractItemModel &rows = *root.listView()->model();
        QCOMPARE(connectedMacs(rows), QStringList{QStringLiteral("AA:00:00:00:00:01")});
        // Connected but not yet drawn as known. The address set by the join moves the mark without
        // a scan, while the known state comes with the refresh below.
        QCOMPARE(rowOf(rows, QStringLiteral("AA:00:00:00:00:01")).data(NetworkListModel::SecurityIconRole),
                 QStringLiteral("lock_in.png"));
        root.reloadTableDataByButton();
        base.settle();
        // The order changes as well: the open Cafe stood first before the join, and now the joined
        // Home does.
        const QModelIndex home = rows.index(0, 0);
        QCOMPARE(home.data(NetworkListModel::NameRole).toString(), QStringLiteral("Home"));
        QCOMPARE(home.data(NetworkListModel::SecurityIconRole).toString(),
                 QStringLiteral("loc_known_connected.png"));
    }

    // Asking for the pass phrase of an open network goes straight to the join. The one alert is
    // the progress message, with an activity indicator and no entry field.
    void anOpenNetworkNeverPrompts()
    {
        DelegateFixture base;
        base.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -50,
                                    QStringLiteral("OPEN"))});
        startUp(base);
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
        startUp(base);
        MainWindow window(base.delegate, true);
        const QModelIndex first = window.rootViewController()->listView()->model()->index(0, 0);
        // The tags come through as written, and the control character becomes six visible
        // characters: a backslash, u and 202e.
        QCOMPARE(first.data(NetworkListModel::NameRole).toString(),
                 QStringLiteral("<b>x</b><img src=a>\\u202eevil"));
    }

    void theConnectedMarkFollowsTheJoinedMac_data()
    {
        QTest::addColumn<QString>("security");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("joinedIcon");
        QTest::addColumn<QString>("twinIcon");
        // A network that is not known shows the connected picture once the status is YES. A known
        // one shows it as soon as it is joined, even while the status is NO.
        QTest::newRow("secured, online") << "WPA2" << false << "YES"
                                         << "lock_in.png"
                                         << "lock.png";
        QTest::newRow("secured, not yet online") << "WPA2" << false << "NO"
                                                 << "lock.png"
                                                 << "lock.png";
        QTest::newRow("secured and known, not yet online") << "WPA2" << true << "NO"
                                                           << "loc_known_connected.png"
                                                           << "loc_known.png";
        QTest::newRow("open, online") << "OPEN" << false << "YES"
                                      << "unlock_in.png"
                                      << "unlock.png";
    }

    // Two access points share a name, so the mark has to go by address. The test joins one, checks
    // both rows, then joins a third network and sees the mark leave the first, all without a scan.
    void theConnectedMarkFollowsTheJoinedMac()
    {
        QFETCH(QString, security);
        QFETCH(bool, known);
        QFETCH(QString, status);
        QFETCH(QString, joinedIcon);
        QFETCH(QString, twinIcon);
        const QString joined = QStringLiteral("AA:00:00:00:00:02");
        const QString twin = QStringLiteral("AA:00:00:00:00:01");
        const QString other = QStringLiteral("AA:00:00:00:00:03");
        DelegateFixture base;
        // The twin is the stronger, so it is listed first.
        base.setWorld({worldNetwork(QStringLiteral("Twin"), twin.toLower(), -40, security),
                       worldNetwork(QStringLiteral("Twin"), joined.toLower(), -50, security),
                       worldNetwork(QStringLiteral("Other"), other.toLower(), -60, security)});
        // Added before launch, so that the start-up scan already finds the networks known.
        if (known) {
            for (const QString &mac : {twin, joined})
                base.delegate.addToKnownList(mac, QStringLiteral("Twin"), security, QStringLiteral("pw"));
            base.delegate.addToKnownList(other, QStringLiteral("Other"), security, QStringLiteral("pw"));
        }
        startUp(base);
        MainWindow window(base.delegate, true);
        window.show();
        RootViewController &root = *window.rootViewController();
        QAbstractItemModel &rows = *root.listView()->model();
        // Tells a repaint from a rebuild. A reset would throw away the current row and the scroll
        // position, so the mark has to move through dataChanged.
        QSignalSpy rebuilt(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy redrawn(&rows, &QAbstractItemModel::dataChanged);
        LogCapture log;

        base.delegate.setConnectionStatus(status);
        // Passed in lower case on purpose of comparison: the model lists the address in upper
        // case, and the two must still match.
        base.delegate.setConnectedSSID(QStringLiteral("Twin"), joined.toLower());
        // The word goes with the icon: an unknown network says it once the join is confirmed.
        const bool said = known || status == u"YES";
        QCOMPARE(connectedMacs(rows), said ? QStringList{joined} : QStringList());
        QCOMPARE(rowOf(rows, joined).data(NetworkListModel::SecurityIconRole).toString(), joinedIcon);
        QCOMPARE(rowOf(rows, twin).data(NetworkListModel::SecurityIconRole).toString(), twinIcon);
        // A screen reader hears what the pictures show, twin and joined alike but for the mark.
        const QString spoken = QStringLiteral("Twin, ") + security + QStringLiteral(", signal 5 of 5") +
                               (known ? QStringLiteral(", known") : QString());
        QCOMPARE(rowOf(rows, joined).data(Qt::AccessibleTextRole).toString(),
                 said ? spoken + QStringLiteral(", connected") : spoken);
        QCOMPARE(rowOf(rows, twin).data(Qt::AccessibleTextRole).toString(), spoken);

        // Another network joined: the old mark goes at once, with no scan and no rebuild.
        const qsizetype told = redrawn.size();
        base.delegate.setConnectedSSID(QStringLiteral("Other"), other);
        QCOMPARE(connectedMacs(rows), said ? QStringList{other} : QStringList());
        // The joined row falls back to exactly what its unmarked twin shows, known or not.
        QCOMPARE(rowOf(rows, joined).data(NetworkListModel::SecurityIconRole).toString(), twinIcon);
        QVERIFY(redrawn.size() > told);
        // The last change covers the first row to the last. The old mark and the new one may be
        // anywhere in the list, and one signal serves both.
        QCOMPARE(redrawn.last().at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(redrawn.last().at(1).value<QModelIndex>().row(), rows.rowCount() - 1);
        QCOMPARE(rebuilt.size(), 0);
        QVERIFY(!root.refreshUnderWay());
        QVERIFY(base.delegate.networkService().isIdle());
        base.settle();
        // Settling first gives a scan that was asked for unseen the time to log its lines; there
        // must be none.
        QCOMPARE(listedLines(log), 0);
    }

    // Follows the mark through an automatic join: from the old access point, to none while the
    // outcome is open, to the one actually joined. The twin at the top of the list is not the one
    // the join takes, so a mark set by name or by row would be wrong.
    void anAutomaticJoinMovesTheMarkToTheAccessPointItJoined()
    {
        const QString first = QStringLiteral("AA:00:00:00:00:01");
        const QString second = QStringLiteral("AA:00:00:00:00:02");
        DelegateFixture base;
        // The driver offers the weaker twin first, and that is the one the join takes.
        base.setWorld({worldNetwork(QStringLiteral("Twin"), first.toLower(), -50, QStringLiteral("OPEN")),
                       worldNetwork(QStringLiteral("Twin"), second.toLower(), -40, QStringLiteral("OPEN"))});
        // Written before launch, so the delegate reads it with its other settings and no reload is
        // needed.
        base.database.exec(QStringLiteral("update setup_tab set auto_connect_flg=1"));
        startUp(base);
        MainWindow window(base.delegate, true);
        window.show();
        RootViewController &root = *window.rootViewController();
        QAbstractItemModel &rows = *root.listView()->model();
        QCOMPARE(rows.index(0, 0).data(NetworkListModel::MacRole).toString(), second);
        base.delegate.setConnectionStatus(QStringLiteral("YES"));
        base.delegate.setConnectedSSID(QStringLiteral("Twin"), second);
        QCOMPARE(connectedMacs(rows), QStringList{second});
        QSignalSpy rebuilt(&rows, &QAbstractItemModel::modelReset);

        // The start-up attempt finds no internet, leaves the old network and joins the first twin.
        base.pass(1.0);
        QCOMPARE(connectedMacs(rows), QStringList());
        // Joined, but without internet the join has not ended yet. Until it does, no row is said
        // to be connected.
        QVERIFY(base.delegate.autoJoinUnderWay());
        online(base);
        // The fixture is reachable from here on, but the delegate looks again after its retry
        // interval, so that much time has to pass.
        base.pass(InternetWait::retryInterval);
        QCOMPARE(base.delegate.lastAutoJoinEnd(), UITableViewExAppDelegate::AutoJoinEnd::Online);
        QCOMPARE(connectedMacs(rows), QStringList{first});
        QCOMPARE(rowOf(rows, first).data(NetworkListModel::SecurityIconRole).toString(),
                 QStringLiteral("unlock_in.png"));
        QCOMPARE(rowOf(rows, second).data(NetworkListModel::SecurityIconRole).toString(),
                 QStringLiteral("unlock.png"));
        QCOMPARE(rebuilt.size(), 0);
    }

    // Covers both orders of window and driver answer, which must end alike. With an access point
    // out of range no row can be marked, yet the status is YES, because the association and the
    // internet are there. With no state file the status is NO even though the network is
    // reachable.
    void startUpMarksTheCurrentAssociation_data()
    {
        QTest::addColumn<QString>("stateBssid");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("windowFirst");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("status");
        QTest::newRow("online") << "aa:00:00:00:00:01" << true << false << "AA:00:00:00:00:01"
                                << "YES";
        QTest::newRow("online, the window made first")
            << "aa:00:00:00:00:01" << true << true << "AA:00:00:00:00:01"
            << "YES";
        QTest::newRow("no internet") << "aa:00:00:00:00:01" << false << false << "AA:00:00:00:00:01"
                                     << "NO";
        QTest::newRow("an access point out of range") << "aa:00:00:00:00:09" << true << false << ""
                                                      << "YES";
        QTest::newRow("no state file") << "" << true << false << ""
                                       << "NO";
        QTest::newRow("no state file, the window made first") << "" << true << true << ""
                                                              << "NO";
    }

    void startUpMarksTheCurrentAssociation()
    {
        QFETCH(QString, stateBssid);
        QFETCH(bool, reachable);
        QFETCH(bool, windowFirst);
        QFETCH(QString, marked);
        QFETCH(QString, status);
        DelegateFixture base;
        base.setWorld(homeAndCafe());
        // An empty address stands for no state file at all, not for a file with an empty entry.
        if (!stateBssid.isEmpty())
            writeState(base, {{QStringLiteral("BSSID"), stateBssid},
                              {QStringLiteral("SSID_STR"), QStringLiteral("Home")},
                              {QStringLiteral("internet"), QStringLiteral("wifi")}});
        online(base, reachable);
        std::unique_ptr<MainWindow> window;
        // Null when the answer comes before the window, and the callback then has nothing to do:
        // the window takes the finished list as it is made. With the window first, the callback
        // hands the list over.
        QPointer<RootViewController> root;
        base.delegate.applicationDidFinishLaunching([&root] {
            if (root)
                root->startUpScanArrived();
        });
        const auto makeWindow = [&] {
            window = std::make_unique<MainWindow>(base.delegate, true);
            root = window->rootViewController();
        };
        if (windowFirst)
            makeWindow();
        base.settle();
        if (!windowFirst)
            makeWindow();

        const QAbstractItemModel &rows = *root->listView()->model();
        QCOMPARE(rows.rowCount(), 2);
        // Marked by its icon at once; said in words once the internet check confirmed it.
        QCOMPARE(connectedMacs(rows),
                 marked.isEmpty() || status != u"YES" ? QStringList() : QStringList{marked});
        QCOMPARE(base.delegate.connectionStatus(), status);
        // The name comes from the state file, so it is known even where no listed row has that
        // address.
        QCOMPARE(base.delegate.connectedSSID(),
                 stateBssid.isEmpty() ? std::nullopt : std::optional(QStringLiteral("Home")));
        // Home is secured and not among the known networks here, so without internet its lock
        // stays plain.
        if (!marked.isEmpty())
            QCOMPARE(rowOf(rows, marked).data(NetworkListModel::SecurityIconRole).toString(),
                     reachable ? QStringLiteral("lock_in.png") : QStringLiteral("lock.png"));
    }

    void forgetAndIgnoreShowAtOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("duringRefresh");
        QTest::newRow("forget") << "ForgetButtonKey" << false;
        QTest::newRow("ignore") << "IgnoreButtonKey" << false;
        QTest::newRow("forget while a refresh runs") << "ForgetButtonKey" << true;
        QTest::newRow("ignore while a refresh runs") << "IgnoreButtonKey" << true;
    }

    // A change made on the detail screen has to reach the list without a scan. The same check runs
    // twice, once directly after the button and once after the driver has settled, so that an
    // answer still on its way cannot undo the change.
    void forgetAndIgnoreShowAtOnce()
    {
        QFETCH(QString, button);
        QFETCH(bool, duringRefresh);
        const bool forget = button == u"ForgetButtonKey";
        const QString home = QStringLiteral("AA:00:00:00:00:01");
        DelegateFixture base;
        base.setWorld(homeAndCafe());
        // Home has to be known at first, or forgetting it would change nothing that can be seen.
        base.delegate.addToKnownList(home, QStringLiteral("Home"), QStringLiteral("WPA2"),
                                     QStringLiteral("right"));
        startUp(base);
        MainWindow window(base.delegate, true);
        window.show();
        RootViewController &root = *window.rootViewController();
        QAbstractItemModel &rows = *root.listView()->model();
        QCOMPARE(rowOf(rows, home).data(NetworkListModel::SecurityIconRole).toString(),
                 QStringLiteral("loc_known.png"));

        root.selectRow(rowOf(rows, home).row());
        SingleNetworkViewController &detail = *root.fruitView();
        QCOMPARE(detail.fields().securityStatusIcon, QStringLiteral("loc_known.png"));
        // Asks for a scan and leaves it unanswered, so its result arrives after the button was
        // pressed.
        if (duringRefresh)
            root.reloadTableDataByButton();
        detail.showDialogActionButtons();
        const auto sheet = base.alerts.alerts.last();
        // The button is found by its localized text, so the test does not depend on the order of
        // the sheet's buttons.
        base.alerts.answer(
            sheet, int(sheet->request.buttons.indexOf(localizedString(button.toLatin1().constData()))));
        base.runLoop.advance(0);

        // Forgetting keeps both rows, takes the known picture away and stays on the detail screen.
        // Ignoring removes the row, so its screen closes too and the header counts the one network
        // left.
        const auto check = [&] {
            if (forget) {
                QCOMPARE(rows.rowCount(), 2);
                QCOMPARE(rowOf(rows, home).data(NetworkListModel::SecurityIconRole).toString(),
                         QStringLiteral("lock.png"));
                QCOMPARE(root.navigationStack()->top(), &detail);
                QCOMPARE(detail.fields().securityStatusIcon, QStringLiteral("lock.png"));
            } else {
                QCOMPARE(rows.rowCount(), 1);
                QVERIFY(!rowOf(rows, home).isValid());
                QCOMPARE(root.navigationStack()->top(), &root);
                QCOMPARE(root.headerMessage(), countMessage(1));
            }
        };
        check();
        // A QCOMPARE that fails inside the lambda returns from the lambda alone, so the failure
        // has to be asked for here.
        if (QTest::currentTestFailed())
            return;
        // A scan asked for before the change does not bring the old marks back.
        base.settle();
        check();
    }

    // The wheel stands for the driver's work, not just for a refresh: an automatic join turns it
    // as well. The wheel and the refresh button take turns, so both are checked at each stage.
    void theWheelTurnsWhileTheDriverWorksOutOfSight()
    {
        // The delay makes the driver hold this join for one real second, long enough to look at
        // the window in between.
        const QJsonObject slow =
            worldNetwork(QStringLiteral("Slow"), QStringLiteral("aa:00:00:00:00:05"), -50,
                         QStringLiteral("OPEN"), QJsonObject{{QStringLiteral("delay"), 1.0}});
        Fixture fixture({slow});
        fixture.base.database.exec(QStringLiteral("update setup_tab set auto_connect_flg=1"));
        fixture.base.delegate.getSetupDataFromDB();
        fixture.window().show();
        QVERIFY(fixture.root().refreshButtonShown());
        // An automatic join: no refresh, but the driver is busy for a second.
        fixture.base.delegate.AutoConnectNetwork();
        // The join reaches the driver's worker a little later, so its start is waited for and not
        // assumed.
        QTRY_VERIFY(!fixture.base.delegate.networkService().isIdle());
        QVERIFY(fixture.wheel().isTurning());
        QVERIFY(!fixture.root().refreshButtonShown());
        fixture.base.settle();
        QVERIFY(fixture.root().refreshButtonShown());
        QVERIFY(!fixture.wheel().isTurning());
    }

    void timersKeepTheirBeatWhileTheDriverIsSlow_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::newRow("an automatic join") << false;
        QTest::newRow("a refresh behind an automatic join") << true;
    }

    // Measures the event loop while the driver holds a call for a second. With the work on the
    // interface's own thread one gap would be about 1000 ms long; here the longest has to stay
    // under 200.
    void timersKeepTheirBeatWhileTheDriverIsSlow()
    {
        QFETCH(bool, refresh);
        const QJsonObject slow =
            worldNetwork(QStringLiteral("Slow"), QStringLiteral("aa:00:00:00:00:05"), -50,
                         QStringLiteral("OPEN"), QJsonObject{{QStringLiteral("delay"), 1.0}});
        Fixture fixture({slow});
        fixture.base.database.exec(QStringLiteral("update setup_tab set auto_connect_flg=1"));
        fixture.base.delegate.getSetupDataFromDB();
        fixture.window().show();
        RootViewController &root = fixture.root();
        // Cafe is added after the window was made, so two rows at the end show that the refresh
        // went through, and one row that there was just the join.
        fixture.base.setWorld({slow, worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"),
                                                  -60, QStringLiteral("OPEN"))});

        // Looked at on each beat while a refresh is under way: the old single row must be there
        // and the wheel turning. One bad beat turns it false for good. Without a refresh it is not
        // touched and stays true.
        bool oldListHeld = true;
        Heartbeat beat(10, [&] {
            if (root.refreshUnderWay())
                oldListHeld = oldListHeld && fixture.rows().rowCount() == 1 && fixture.wheel().isTurning();
        });
        fixture.base.delegate.AutoConnectNetwork();
        // The join goes to the driver once the check has found no internet.
        QTRY_VERIFY(!fixture.base.delegate.networkService().isIdle());
        if (refresh) {
            // The driver is still busy with the join, so this scan has to wait its turn and the
            // refresh stays open all that time.
            root.reloadTableDataByButton();
            QVERIFY(root.refreshUnderWay());
        }
        fixture.base.settle();
        // The first check makes sure that the slow second really passed, without which a short gap
        // means little. Over 1000 ms a 10 ms beat could come about 100 times; more than 50 is
        // asked for.
        QVERIFY2(beat.elapsed() >= 1000, qPrintable(QString::number(beat.elapsed())));
        QVERIFY2(beat.beats().size() > 50, qPrintable(QString::number(beat.beats().size())));
        QVERIFY2(beat.longestGap() < 200, qPrintable(QString::number(beat.longestGap())));
        QCOMPARE(fixture.base.delegate.connectedSSIDtmp(), QStringLiteral("Slow"));
        QVERIFY(!root.refreshUnderWay());
        QVERIFY(oldListHeld);
        QCOMPARE(fixture.rows().rowCount(), refresh ? 2 : 1);
    }

    // Checks the layout at the two ends of its range, 320 pixels and 1000 pixels wide, with the
    // application's style in place, since that decides sizes and margins.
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
        // right() is the last pixel inside the rectangle, so it has to be less than the width and
        // not just equal to it.
        QVERIFY(list.visualRect(list.model()->index(0, 0)).right() < list.viewport()->width());
        QTabBar &tabs = *window.tabs()->tabBar();
        QVERIFY(tabs.tabRect(tabs.count() - 1).right() < tabs.width());

        // While a refresh runs, the header's wheel turns, and it stops when the refresh is done.
        fixture.root().reloadTableDataByButton();
        QVERIFY(fixture.wheel().isTurning());
        fixture.base.settle();
        fixture.base.runLoop.advance(1.0);
        QVERIFY(!fixture.wheel().isTurning());

        // A desktop window keeps the detail card at a readable width, in the middle.
        window.resize(1000, 640);
        fixture.root().selectRow(0);
        QTest::qWait(20);
        const QWidget *column = window.findChild<QWidget *>(QStringLiteral("detailColumn"));
        // 560 of the 1000 pixels, which leaves about 220 on either side. The centre may be 2
        // pixels off for rounding.
        QCOMPARE(column->width(), 560);
        const int centre = column->mapTo(&window, column->rect().center()).x();
        QVERIFY2(qAbs(centre - window.width() / 2) <= 2, qPrintable(QString::number(centre)));
        // The style sheet belongs to the application and would outlast this window, so it is taken
        // off for the tests that follow.
        qApp->setStyleSheet(QString());
    }

    // Each tab's icon sits over its own text, the two centred in the tab, from a phone's width
    // to a desktop's: measured from the pixels the bar draws.
    void theTabIconsStayWithTheirTexts_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrowest") << 320;
        QTest::newRow("phone") << 360;
        QTest::newRow("laptop") << 1280;
        QTest::newRow("desktop") << 1920;
    }

    // Finds icon and text by looking at a picture of the bar. Lines with ink are joined into runs
    // from top to bottom; a proper tab gives two, the icon and its text, and their distance and
    // centres are then measured.
    void theTabIconsStayWithTheirTexts()
    {
        QFETCH(int, width);
        Fixture fixture;
        ApplicationLook::apply();
        MainWindow &window = fixture.window();
        window.resize(width, 720);
        window.show();
        QTest::qWait(20);
        QTabBar &tabs = *window.tabs()->tabBar();
        // The picture is read with the widget's coordinates, which fit as long as one pixel of the
        // widget is one pixel of the picture.
        const QImage picture = tabs.grab().toImage();
        for (int tab = 0; tab < tabs.count(); ++tab) {
            // Below the tab's top line, what differs from the tab's own background is ink.
            const QRect area = tabs.tabRect(tab).adjusted(0, 3, 0, 0);
            // The bottom left corner, one pixel in, lies clear of icon and text, so its colour
            // serves as the tab's background.
            const QRgb background = picture.pixel(area.left() + 1, area.bottom());
            const auto ink = [&](int x, int y) {
                const QRgb pixel = picture.pixel(x, y);
                // The differences of the three channels are added up. A grey that is off by 30 in
                // each gives 90 and still counts as background; 31 in each gives 93 and counts as
                // ink. Faint edges are left out this way.
                return qAbs(qRed(pixel) - qRed(background)) + qAbs(qGreen(pixel) - qGreen(background)) +
                           qAbs(qBlue(pixel) - qBlue(background)) >
                       90;
            };
            // The rows with ink, as runs: the icon's, then the text's.
            QList<QRect> runs;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                // Start outside the tab on the opposite sides, so that a line without ink ends
                // with left greater than right and is skipped.
                int left = area.right() + 1, right = area.left() - 1;
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (ink(x, y)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
                if (left > right)
                    continue;
                const QRect line(left, y, right - left + 1, 1);
                if (!runs.isEmpty() && runs.last().bottom() == y - 1)
                    runs.last() = runs.last().united(line);
                else
                    runs.append(line);
            }
            const QString name = tabs.tabText(tab);
            // One run would mean that icon and text touch or that one of them is missing, and more
            // than two that something is broken up.
            QVERIFY2(runs.size() == 2, qPrintable(QStringLiteral("%1: %2 runs").arg(name).arg(runs.size())));
            const QRect icon = runs.first(), text = runs.last();
            QVERIFY2(text.top() - icon.bottom() <= 12,
                     qPrintable(QStringLiteral("%1: icon ends at %2, text starts at %3")
                                    .arg(name)
                                    .arg(icon.bottom())
                                    .arg(text.top())));
            // Catches a label that has been cut down to almost nothing but still counts as a run.
            QVERIFY2(text.width() >= 16, qPrintable(name));
            // Both parts are compared with the middle of the tab and not with each other, so a
            // pair that has drifted off together is caught as well.
            for (const QRect &part : {icon, text})
                QVERIFY2(qAbs(part.center().x() - area.center().x()) <= 3,
                         qPrintable(QStringLiteral("%1 at %2 in %3")
                                        .arg(name)
                                        .arg(part.center().x())
                                        .arg(area.center().x())));
        }
        qApp->setStyleSheet(QString());
    }

    // At a phone's width every row of the demo world shows its MAC address and channel whole,
    // at a readable size, the connected row with its mark included.
    void theChannelShowsWholeOnAPhone_data()
    {
        // The two addresses are rows of the demo world chosen for their long text, since the mark
        // takes room from the very line that has to fit.
        QTest::addColumn<QString>("connectedMac");
        QTest::newRow("none connected") << QString();
        QTest::newRow("a three-digit channel connected") << QStringLiteral("DC:A6:32:5F:9E:21");
        QTest::newRow("a long security word connected") << QStringLiteral("60:E3:27:D5:4A:8F");
    }

    // Asks the row delegate for the space and the font it uses and repeats its fitting for each
    // row, so the check holds for what is drawn without reading pixels.
    void theChannelShowsWholeOnAPhone()
    {
        QFETCH(QString, connectedMac);
        DelegateFixture base;
        base.setDemoWorld();
        startUp(base);
        if (!connectedMac.isEmpty()) {
            // The name matches no network on purpose: the row is found by its address. The status
            // must be YES as well before an unknown network counts as connected.
            base.delegate.setConnectedSSID(QStringLiteral("connected"), connectedMac);
            base.delegate.setConnectionStatus(QStringLiteral("YES"));
        }
        ApplicationLook::apply();
        MainWindow window(base.delegate, true);
        window.resize(360, 720);
        window.show();
        QTest::qWait(20);
        QListView &list = *window.rootViewController()->listView();
        QAbstractItemModel &rows = *list.model();
        // The loop below would pass on an empty list, so the demo world has to have arrived first.
        QVERIFY(rows.rowCount() > 15);
        int connectedRows = 0;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex index = rows.index(row, 0);
            QStyleOptionViewItem option;
            option.font = list.font();
            option.rect = list.visualRect(index);
            const QRectF room = NetworkRowDelegate::detailRect(option, index);
            const QString detail = index.data(NetworkListModel::DetailRole).toString();
            QVERIFY(detail.contains(QStringLiteral("Channel: ")));
            QFont font = NetworkRowDelegate::detailFont(option);
            // The text is shrunk to the room there is, with the smallest readable size as the
            // limit. A text that would need to be smaller still comes out wider than the room and
            // fails the next check.
            font.setPixelSize(
                FittedText::pixelSize(font, detail, room.width(), NetworkRowDelegate::smallestReadableSize));
            QVERIFY2(QFontMetricsF(font).horizontalAdvance(detail) <= room.width(),
                     qPrintable(QStringLiteral("%1 in %2 px").arg(detail).arg(room.width())));
            QVERIFY(room.right() <= list.viewport()->width());
            // Adds 0 or 1 per row, so the sum shows after the loop that exactly the chosen row
            // carried its mark.
            connectedRows += index.data(NetworkListModel::ConnectedRole).toBool();
        }
        QCOMPARE(connectedRows, connectedMac.isEmpty() ? 0 : 1);
        qApp->setStyleSheet(QString());
    }

    // The pass-phrase prompt and the join-other dialog both open over the dimmed window, in its
    // middle, on a phone and on a desktop far wider than the screen Qt knows of.
    void dialogsOpenCentredOverTheDimmedWindow_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QSize>("size");
        // Two dialogs at two sizes make four rows, named for example "prompt, phone".
        for (const QString &dialog : {QStringLiteral("prompt"), QStringLiteral("join-other")}) {
            QTest::addRow("%s, phone", qPrintable(dialog)) << dialog << QSize(360, 720);
            QTest::addRow("%s, desktop", qPrintable(dialog)) << dialog << QSize(1920, 1080);
        }
    }

    // The recorder alone shows nothing, so a real presenter is put behind it. The dialog and the
    // shade are then looked up as widgets and measured against the window.
    void dialogsOpenCentredOverTheDimmedWindow()
    {
        QFETCH(QString, dialog);
        QFETCH(QSize, size);
        Fixture fixture;
        QtAlertPresenter presenter;
        // The presenter is told its window before it becomes the display, so the first alert
        // already has something to be centred on and to dim.
        presenter.setWindow(&fixture.window());
        fixture.base.alerts.display = &presenter;
        fixture.window().resize(size);
        fixture.window().show();
        QTest::qWait(20);
        RootViewController &root = fixture.root();
        root.selectRow(0);
        if (dialog == u"prompt")
            root.fruitView()->inputPWD();
        else
            root.fruitView()->joinOther(QString());
        // Both calls return with their dialog still open, which is why it can be found here as the
        // active modal widget.
        QWidget *opened = QApplication::activeModalWidget();
        QVERIFY(opened && opened != &fixture.window());
        const auto *shade = fixture.window().findChild<QWidget *>(QStringLiteral("AlertShade"));
        QVERIFY(shade && shade->isVisible());
        QCOMPARE(shade->geometry(), fixture.window().rect());
        // Both centres are taken with the window frames included. The allowance of 2 is for the
        // sideways and the upward shift added together.
        const QPoint offset = opened->frameGeometry().center() - fixture.window().frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1, %2 off the middle").arg(offset.x()).arg(offset.y())));
        // The shade goes with the dialog.
        opened->close();
        // The shade may go in a later turn of the event loop, so its end is waited for.
        QTRY_VERIFY(!fixture.window().findChild<QWidget *>(QStringLiteral("AlertShade")));
    }

    // Keeps pictures for someone to look at and compares nothing. Without the environment variable
    // it is skipped, so an ordinary run writes no files.
    void screenshot()
    {
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (directory.isEmpty())
            QSKIP("set ZORVI_SCREENSHOT_DIR to keep a picture of the window");
        DelegateFixture base;
        base.setDemoWorld();
        base.delegate.addToKnownList(QStringLiteral("C8:3A:35:5E:B1:02"), QStringLiteral("Linden Flat"),
                                     QStringLiteral("WPA2"), std::nullopt);
        // The known network had to be entered before this launch; the connection is set after it
        // and before the window is made.
        startUp(base);
        base.delegate.setConnectedSSID(QStringLiteral("Linden Flat"), QStringLiteral("C8:3A:35:5E:B1:02"));
        base.delegate.setConnectionStatus(QStringLiteral("YES"));
        ApplicationLook::apply();
        MainWindow window(base.delegate, true);
        window.show();
        window.rootViewController()->reloadTableDataByButton();
        // Taken before the driver's answer is let in, so the picture shows the refresh under way.
        // The next one comes after the answer and the wheel's last second.
        QVERIFY(window.grab().save(directory + QStringLiteral("/home-refreshing.png")));
        base.settle();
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

    // The list, a network, its prompt with the text shown, the join-other dialog and Setup, at
    // a phone's, a laptop's and a desktop's size.
    void screenshotsAtThreeSizes()
    {
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (directory.isEmpty())
            QSKIP("set ZORVI_SCREENSHOT_DIR to keep pictures of the window");
        // A new fixture for each size, so the network made known and the dialogs opened in one
        // round leave nothing behind for the next.
        for (const QSize size : {QSize(360, 720), QSize(1280, 900), QSize(1920, 1080)}) {
            DelegateFixture base;
            base.setDemoWorld();
            startUp(base);
            ApplicationLook::apply();
            QtAlertPresenter presenter;
            MainWindow window(base.delegate, true);
            presenter.setWindow(&window);
            // Alerts now open as real dialogs and are still recorded, so the test can photograph
            // them and answer them through base.alerts.
            base.alerts.display = &presenter;
            window.resize(size);
            window.show();
            base.settle();
            base.runLoop.advance(1.0);
            const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
            // A dialog is a window of its own and is missing from the main window's grab. It is
            // painted in at the difference of the two global origins: a dialog at 500, 300 over a
            // window at 400, 100 goes to 100, 200.
            const auto save = [&](const QString &name) {
                QTest::qWait(50);
                QPixmap picture = window.grab();
                if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != &window) {
                    QPainter painter(&picture);
                    painter.drawPixmap(modal->mapToGlobal(QPoint()) - window.mapToGlobal(QPoint()),
                                       modal->grab());
                }
                QVERIFY(picture.save(directory + u'/' + name + suffix));
            };
            save(QStringLiteral("list"));
            RootViewController &root = *window.rootViewController();
            int secured = 0;
            // Looks for the first network that is not open. It stops at the last one at the
            // latest, so the index is valid even if all of them are open.
            while (secured + 1 < root.WiFiList().size() &&
                   root.WiFiList().at(secured).OPEN_NETWORK() == u"OPEN")
                ++secured;
            // The position in the controller's list becomes a row of the view by adding the banner
            // rows above it.
            root.selectRow(secured + root.bannerRowCount());
            // Known, with its pass phrase, the network offers its code.
            const SingleNetworkViewController::Fields &shown = root.fruitView()->fields();
            base.delegate.addToKnownList(shown.mac, shown.networkName, shown.authentication,
                                         QStringLiteral("correct horse battery"));
            // The screen was filled before the network became known. Going back and choosing the
            // row again fills it anew, now with a pass phrase to share.
            root.navigationStack()->pop();
            root.selectRow(secured + root.bannerRowCount());
            QVERIFY(root.fruitView()->canShare());
            save(QStringLiteral("detail"));
            root.fruitView()->confirmShare();
            save(QStringLiteral("share-sheet"));
            base.alerts.answer(base.alerts.alerts.last(), 0);
            base.runLoop.advance(0);
            // The share screen comes onto the stack through the real event loop, after the sheet's
            // answer has been worked through.
            QTRY_VERIFY(qobject_cast<ShareNetworkViewController *>(root.navigationStack()->top()));
            save(QStringLiteral("share"));
            root.navigationStack()->pop();
            root.fruitView()->inputPWD();
            QWidget *prompt = QApplication::activeModalWidget();
            QVERIFY(prompt);
            prompt->findChild<QLineEdit *>()->setText(QStringLiteral("correct horse"));
            // The check box makes the typed text readable, so the picture shows the words and not
            // dots.
            prompt->findChild<QCheckBox *>()->setChecked(true);
            save(QStringLiteral("prompt"));
            // Button 0 cancels the prompt. It has to be gone before the next dialog opens, or the
            // lookup of the active modal widget could find the wrong one.
            base.alerts.answer(base.alerts.alerts.last(), 0);
            base.runLoop.advance(0);
            QTest::qWait(20);
            root.fruitView()->joinOther(QString());
            save(QStringLiteral("join-other"));
            QApplication::activeModalWidget()->close();
            root.navigationStack()->pop();
            window.tabs()->setCurrentIndex(1);
            save(QStringLiteral("setup"));
        }
        qApp->setStyleSheet(QString());
    }
};

// Supplies main with a QApplication, which widgets need. The class is declared in a .cpp file, so
// the code moc makes for its slots is included after it.
QTEST_MAIN(TestRootViewController)
#include "test_root_view_controller.moc"
