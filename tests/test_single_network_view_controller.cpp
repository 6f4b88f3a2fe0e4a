#include "App/MainWindow.h"
#include "Classes/NetworkListModel.h"
#include "Classes/RootViewController.h"
#include "Classes/SingleNetworkViewController.h"
#include "Gui/ApplicationLook.h"
#include "Gui/NavigationStack.h"
#include "Gui/QtAlertPresenter.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"
#include "support/LogCapture.h"
#include "support/WorldNetwork.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QListView>
#include <QPainter>
#include <QTabWidget>
#include <QTest>

using RecordedAlert = RecordingAlertPresenter::RecordedAlert;

// The detail screen in the window: what it looks up on each display, what it forgets on each
// departure, its pass-phrase prompt, and forget and ignore from its sheet.
class TestSingleNetworkViewController : public QObject
{
    Q_OBJECT

private:
    // "Home" (secured, pass phrase "right"), "Cafe" (open) and a hidden open network.
    struct Fixture
    {
        explicit Fixture(QJsonArray world = {})
        {
            if (world.isEmpty())
                world = {worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -40,
                                      QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right"))),
                         worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -45,
                                      QStringLiteral("OPEN")),
                         worldNetwork(QString(), QStringLiteral("aa:00:00:00:00:03"), -50,
                                      QStringLiteral("OPEN"))};
            base.setWorld(world);
            base.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
            base.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        }

        // Home becomes a known network with this pass phrase, as a join would leave it.
        void knowHome(const QString &passphrase)
        {
            base.delegate.addToKnownList(QStringLiteral("AA:00:00:00:00:01"), QStringLiteral("Home"),
                                         QStringLiteral("WPA2"), passphrase);
        }

        // Starts the application; rows written before this are what the screens find.
        void launch()
        {
            base.delegate.applicationDidFinishLaunching();
            window = std::make_unique<MainWindow>(base.delegate, true);
            window->show();
        }

        RootViewController &root() { return *window->rootViewController(); }

        SingleNetworkViewController &open(const QString &name)
        {
            const QAbstractItemModel &rows = *root().listView()->model();
            for (int row = 0; row < rows.rowCount(); ++row) {
                if (rows.index(row, 0).data(NetworkListModel::NameRole).toString() == name) {
                    root().selectRow(row);
                    return *root().fruitView();
                }
            }
            qFatal("no such network in the list");
        }

        void back() { root().navigationStack()->pop(); }

        std::shared_ptr<RecordedAlert> lastAlert() const { return base.alerts.alerts.last(); }

        void answer(const std::shared_ptr<RecordedAlert> &alert, int index)
        {
            base.alerts.answer(alert, index);
            base.runLoop.advance(0);
        }

        // Opens the management sheet and closes it with the button of that text, or cancels it.
        QStringList sheet(SingleNetworkViewController &detail, const QString &choice = QString())
        {
            detail.showDialogActionButtons();
            const auto sheet = lastAlert();
            const QStringList buttons = sheet->request.buttons;
            answer(sheet, choice.isNull() ? int(buttons.size()) - 1 : int(buttons.indexOf(choice)));
            return buttons;
        }

        // The pass-phrase prompt, answered with the text typed and the button.
        void prompt(SingleNetworkViewController &detail, const QString &typed, int button = 1)
        {
            detail.inputPWD();
            const auto prompt = lastAlert();
            prompt->typed = typed;
            answer(prompt, button);
        }

        QJsonObject joined() const
        {
            QFile state(base.statePath());
            if (!state.open(QIODevice::ReadOnly))
                return {};
            return QJsonDocument::fromJson(state.readAll()).object();
        }

        DelegateFixture base;
        std::unique_ptr<MainWindow> window;
    };

    static QStringList sheetWith(bool forget)
    {
        QStringList buttons{localizedString("IgnoreButtonKey")};
        if (forget)
            buttons << localizedString("ForgetButtonKey");
        return buttons << localizedString("CancelButtonKey");
    }

    static QString lastLogin(const QString &date = QString())
    {
        return date.isEmpty() ? localizedString("lastLoginDateKey")
                              : localizedString("lastLoginDateKey") + u' ' + date;
    }

private slots:
    void eachDisplayLooksUpTheExactMac_data()
    {
        QTest::addColumn<QString>("storedMac");
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("forgetOffered");
        QTest::newRow("known") << "AA:00:00:00:00:01"
                               << "2026-03-04 05:06:07" << lastLogin(QStringLiteral("2026-03-04 05:06:07"))
                               << true;
        QTest::newRow("stored in lower case") << "aa:00:00:00:00:01"
                                              << "2026-03-04 05:06:07" << QString() << false;
        // The suite runs in Berlin's time zone, where clocks skipped this hour.
        QTest::newRow("a time a clock change skipped")
            << "AA:00:00:00:00:01"
            << "2024-03-31 02:30:00" << lastLogin(QStringLiteral("2024-03-31 02:30:00")) << true;
        QTest::newRow("empty date") << "AA:00:00:00:00:01" << QString() << lastLogin() << true;
        QTest::newRow("date in another pattern") << "AA:00:00:00:00:01"
                                                 << "04/03/2026 05:06" << lastLogin() << true;
        QTest::newRow("another network's entry") << "AA:00:00:00:00:02"
                                                 << "2026-03-04 05:06:07" << QString() << false;
    }

    void eachDisplayLooksUpTheExactMac()
    {
        QFETCH(QString, storedMac);
        QFETCH(QString, storedDate);
        QFETCH(QString, line);
        QFETCH(bool, forgetOffered);
        Fixture fixture;
        fixture.base.database.exec(
            QStringLiteral("insert into known_list(mac,ssid,security,password,last_login_date) "
                           "values('%1','Home','WPA2','','%2')")
                .arg(storedMac, storedDate));
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        QCOMPARE(detail.lastLoginLine(), line);
        QCOMPARE(detail.PasswordVal().has_value(), forgetOffered);

        detail.showDialogActionButtons();
        const AlertRequest &sheet = fixture.lastAlert()->request;
        QCOMPARE(sheet.style, AlertRequest::Style::ActionSheet);
        QCOMPARE(sheet.title, localizedString("manageNetworkTitleKey"));
        QCOMPARE(sheet.buttons, sheetWith(forgetOffered));
        QCOMPARE(sheet.destructiveButton, 0);
        QCOMPARE(sheet.cancelButton, int(sheet.buttons.size()) - 1);
    }

    void theLastOfSeveralRowsWins()
    {
        Fixture fixture;
        fixture.base.database.exec(
            QStringLiteral("insert into known_list(mac,ssid,security,password,last_login_date) values"
                           "('AA:00:00:00:00:01','Home','WPA2','','2025-01-01 00:00:00'),"
                           "('AA:00:00:00:00:01','Home','WPA2','','2026-02-02 10:20:30')"));
        fixture.launch();
        QCOMPARE(fixture.open(QStringLiteral("Home")).lastLoginLine(), lastLogin("2026-02-02 10:20:30"));
    }

    void leavingForgetsWhatTheDisplayFound()
    {
        Fixture fixture;
        fixture.knowHome(QStringLiteral("right"));
        fixture.launch();
        SingleNetworkViewController &home = fixture.open(QStringLiteral("Home"));
        QVERIFY(!home.lastLoginLine().isEmpty());
        QCOMPARE(home.PasswordVal(), QStringLiteral("right"));

        fixture.back();
        QVERIFY(home.lastLoginLine().isEmpty());
        QVERIFY(!home.PasswordVal());
        SingleNetworkViewController &cafe = fixture.open(QStringLiteral("Cafe"));
        QCOMPARE(&cafe, &home); // one screen, refilled
        QVERIFY(cafe.lastLoginLine().isEmpty());
        QCOMPARE(fixture.sheet(cafe), sheetWith(false));

        // Another tab and back: the screen leaves and looks up again.
        fixture.back();
        fixture.open(QStringLiteral("Home"));
        fixture.window->tabs()->setCurrentIndex(1);
        QVERIFY(home.lastLoginLine().isEmpty());
        QVERIFY(!home.PasswordVal());
        fixture.window->tabs()->setCurrentIndex(0);
        QVERIFY(!home.lastLoginLine().isEmpty());
        QCOMPARE(home.PasswordVal(), QStringLiteral("right"));
    }

    void thePromptIsFilledWithWhatIsRemembered()
    {
        Fixture fixture;
        fixture.knowHome(QStringLiteral("right"));
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        detail.inputPWD();
        const auto prompt = fixture.lastAlert();
        QCOMPARE(prompt->request.title, localizedString("PasswordEntryRequestMsgKey"));
        QCOMPARE(prompt->request.message, QStringLiteral(" "));
        QCOMPARE(prompt->request.entryField->text, QStringLiteral("right"));
        QCOMPARE(prompt->request.entryField->placeholder, localizedString("PasswordMsgKey"));
        QVERIFY(prompt->request.entryField->masked);

        // Cancel starts nothing and keeps what was remembered.
        fixture.answer(prompt, 0);
        QCOMPARE(fixture.base.alerts.alerts.size(), 1);
        QVERIFY(fixture.joined().isEmpty());
        QCOMPARE(detail.PasswordVal(), QStringLiteral("right"));
    }

    void aPassPhraseConfirmedInThisDisplayIsOfferedAgain()
    {
        Fixture fixture;
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        detail.inputPWD();
        QCOMPARE(fixture.lastAlert()->request.entryField->text, QString());
        fixture.answer(fixture.lastAlert(), 0);

        fixture.prompt(detail, QStringLiteral("right"));
        QCOMPARE(fixture.lastAlert()->request.activityIndicator.has_value(), true);
        QCOMPARE(fixture.sheet(detail), sheetWith(true)); // before the outcome: typed, not yet saved
        fixture.base.runLoop.advance(5.0);
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("connectSuccessMsgKey"));
        fixture.answer(fixture.lastAlert(), 0);
        detail.inputPWD();
        QCOMPARE(fixture.lastAlert()->request.entryField->text, QStringLiteral("right"));
    }

    void aFailedJoinFromThePromptTakesTheForgetChoiceAway()
    {
        Fixture fixture;
        fixture.knowHome(QStringLiteral("old"));
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        fixture.prompt(detail, QStringLiteral("old"));
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("authenticationFailMsgKey"));
        QCOMPARE(fixture.sheet(detail), sheetWith(false));
        detail.inputPWD();
        QCOMPARE(fixture.lastAlert()->request.entryField->text, QString());
        fixture.answer(fixture.lastAlert(), 0);

        fixture.back();
        fixture.open(QStringLiteral("Home"));
        QCOMPARE(fixture.sheet(detail), sheetWith(true));
    }

    void outcomesAreToldByTheirCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("associate");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("messageKey");
        QTest::newRow("time-out") << "Home" << -6 << "right"
                                  << "timeoutMsgKey";
        QTest::newRow("wrong pass phrase") << "Home" << 0 << "wrong"
                                           << "authenticationFailMsgKey";
        QTest::newRow("other failure") << "Home" << -1 << "right"
                                       << "connectFailMsgKey";
        QTest::newRow("a hidden network") << "[hidden]" << 0 << QString() << "connectFailMsgKey";
    }

    void outcomesAreToldByTheirCode()
    {
        QFETCH(QString, name);
        QFETCH(int, associate);
        QFETCH(QString, typed);
        QFETCH(QString, messageKey);
        Fixture fixture(
            {worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -40,
                          QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right"), associate)),
             worldNetwork(QString(), QStringLiteral("aa:00:00:00:00:03"), -50, QStringLiteral("OPEN"))});
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(name);
        if (typed.isNull()) {
            detail.inputPWD();
            QCOMPARE(fixture.base.alerts.alerts.size(), 1); // at once, no progress alert
        } else {
            fixture.prompt(detail, typed);
            QCOMPARE(fixture.base.alerts.alerts.size(), 2); // the prompt, then the outcome
        }
        const AlertRequest &outcome = fixture.lastAlert()->request;
        QCOMPARE(outcome.title, localizedString("connectionStatusTitleMsgKey"));
        QCOMPARE(outcome.message, localizedString(messageKey.toLatin1().constData()));
        QCOMPARE(outcome.buttons, QStringList{localizedString("CancelButtonKey")});
        QVERIFY(!detail.PasswordVal());
        QVERIFY(fixture.base.database.rows(QStringLiteral("select * from known_list")).isEmpty());
    }

    void anOpenNetworkJoinsWithoutAPassPhrase()
    {
        Fixture fixture;
        fixture.launch();
        fixture.open(QStringLiteral("Cafe")).inputPWD();
        QVERIFY(!fixture.lastAlert()->request.entryField);
        QCOMPARE(fixture.joined().value(QLatin1String("withPassphrase")), QJsonValue(false));
        fixture.base.runLoop.advance(4.0);
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("connectSuccessMsgKey"));
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac, ssid, security from known_list")),
                 QList<QVariantList>{QVariantList({"AA:00:00:00:00:02", "Cafe", "OPEN"})});
    }

    void anEmptyFieldIsPassedAsAnEmptyPassPhrase()
    {
        Fixture fixture({worldNetwork(QStringLiteral("Blank"), QStringLiteral("aa:00:00:00:00:04"), -40,
                                      QStringLiteral("WPA2"), withPassphrase(QString()))});
        fixture.launch();
        fixture.prompt(fixture.open(QStringLiteral("Blank")), QString());
        QCOMPARE(fixture.joined().value(QLatin1String("withPassphrase")), QJsonValue(true));
        QCOMPARE(fixture.joined().value(QLatin1String("BSSID")), QJsonValue("aa:00:00:00:00:04"));
    }

    void twinsJoinTheFirstButAreRememberedAsShown()
    {
        Fixture fixture({worldNetwork(QStringLiteral("Twin"), QStringLiteral("aa:00:00:00:00:05"), -70,
                                      QStringLiteral("OPEN")),
                         worldNetwork(QStringLiteral("Twin"), QStringLiteral("aa:00:00:00:00:06"), -30,
                                      QStringLiteral("OPEN"))});
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Twin")); // the stronger one
        QCOMPARE(detail.fields().mac, QStringLiteral("AA:00:00:00:00:06"));
        detail.inputPWD();
        fixture.base.runLoop.advance(4.0);
        QCOMPARE(fixture.joined().value(QLatin1String("BSSID")), QJsonValue("aa:00:00:00:00:05"));
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac from known_list")),
                 QList<QVariantList>{QVariantList({"AA:00:00:00:00:06"})});
    }

    void forgetRemovesExactlyTheShownMacsRows()
    {
        Fixture fixture;
        fixture.base.database.exec(
            QStringLiteral("insert into known_list(mac,ssid,security,password,last_login_date) values"
                           "('AA:00:00:00:00:01','Home','WPA2','','2026-01-01 00:00:00'),"
                           "('AA:00:00:00:00:01','Home','WPA2','','2026-01-02 00:00:00'),"
                           "('aa:00:00:00:00:01','Home','WPA2','','2026-01-03 00:00:00')"));
        fixture.base.store.store(QStringLiteral("AA:00:00:00:00:01"), QStringLiteral("right"));
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        const QString line = detail.lastLoginLine();

        QCOMPARE(fixture.sheet(detail, localizedString("ForgetButtonKey")), sheetWith(true));
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac from known_list")),
                 QList<QVariantList>{QVariantList({"aa:00:00:00:00:01"})});
        QVERIFY(!fixture.base.store.read(QStringLiteral("AA:00:00:00:00:01")));
        // The sheet follows at once; the line stays until the screen is left.
        QCOMPARE(fixture.sheet(detail), sheetWith(false));
        QCOMPARE(detail.lastLoginLine(), line);
    }

    void ignoringTwiceKeepsOneRowDatedByTheSecond()
    {
        Fixture fixture;
        fixture.knowHome(QStringLiteral("right"));
        fixture.launch();
        LogCapture log;
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        fixture.sheet(detail, localizedString("IgnoreButtonKey"));
        QVERIFY(!detail.PasswordVal());
        fixture.base.runLoop.advance(90);
        fixture.back();
        SingleNetworkViewController &again = fixture.open(QStringLiteral("Home"));
        fixture.sheet(again, localizedString("IgnoreButtonKey"));

        const QString second = fixture.base.runLoop.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(
            fixture.base.database.rows(
                QStringLiteral("select mac, ssid, security, password, ignore_date from ignore_list")),
            QList<QVariantList>{QVariantList({"AA:00:00:00:00:01", "Home", "WPA2", QVariant(), second})});
        QCOMPARE(log.lines().filter(QStringLiteral("Insert statement pass")).size(), 2);
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac from known_list")).size(), 1);

        // The list leaves it out from its next refresh on.
        fixture.back();
        fixture.root().reloadTableDataByButton();
        const QAbstractItemModel &rows = *fixture.root().listView()->model();
        for (int row = 0; row < rows.rowCount(); ++row)
            QVERIFY(rows.index(row, 0).data(NetworkListModel::NameRole).toString() != u"Home");
    }

    void withoutItsDatabaseTheScreenChangesNothing()
    {
        Fixture fixture;
        fixture.knowHome(QStringLiteral("right"));
        fixture.launch();
        QVERIFY(QFile::remove(fixture.base.database.path()));
        LogCapture log;
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        QVERIFY(detail.lastLoginLine().isEmpty());
        QCOMPARE(fixture.sheet(detail, localizedString("IgnoreButtonKey")), sheetWith(false));
        QVERIFY(log.lines().filter(QStringLiteral("Insert statement pass")).isEmpty());
        QVERIFY(!QFile::exists(fixture.base.database.path()));
    }

    void theKeyboardReachesTheScreenAndItsSheet()
    {
        Fixture fixture;
        fixture.launch();
        QApplication::setActiveWindow(fixture.window.get());
        QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
        // The list has the keyboard from the start.
        QListView &list = *fixture.root().listView();
        QCOMPARE(QApplication::focusWidget(), &list);
        QTest::keyClick(fixture.window->windowHandle(), Qt::Key_Down);
        QVERIFY(list.currentIndex().isValid());
        QTest::keyClick(fixture.window->windowHandle(), Qt::Key_Return);
        QCOMPARE(fixture.root().navigationStack()->depth(), 2);
        // Through the window, as a real key press arrives.
        QTest::keyClick(fixture.window->windowHandle(), Qt::Key_Menu);
        QCOMPARE(fixture.base.alerts.alerts.size(), 1);
        QCOMPARE(fixture.lastAlert()->request.style, AlertRequest::Style::ActionSheet);
        fixture.answer(fixture.lastAlert(), int(fixture.lastAlert()->request.buttons.size()) - 1);
        QTest::keyClick(fixture.window->windowHandle(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(fixture.root().navigationStack()->depth(), 1);
    }

    void screenshots()
    {
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (directory.isEmpty())
            QSKIP("set ZORVI_SCREENSHOT_DIR to keep pictures of the detail screen");
        Fixture fixture;
        fixture.knowHome(QStringLiteral("right"));
        ApplicationLook::apply();
        fixture.launch();
        fixture.window->resize(380, 640);
        QtAlertPresenter presenter;
        presenter.setWindow(fixture.window.get());
        fixture.base.alerts.display = &presenter;
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        QTest::qWait(50);
        QVERIFY(fixture.window->grab().save(directory + QStringLiteral("/detail-known.png")));

        const auto grabWithAlert = [&](const QString &name) {
            QTest::qWait(50);
            QWidget *alert = QApplication::activeModalWidget();
            QVERIFY(alert);
            QPixmap picture = fixture.window->grab();
            QPainter painter(&picture);
            painter.drawPixmap(alert->mapToGlobal(QPoint()) - fixture.window->mapToGlobal(QPoint()),
                               alert->grab());
            painter.end();
            QVERIFY(picture.save(directory + name));
        };
        detail.inputPWD();
        grabWithAlert(QStringLiteral("/detail-prompt.png"));
        fixture.answer(fixture.lastAlert(), 0);
        detail.showDialogActionButtons();
        grabWithAlert(QStringLiteral("/detail-sheet.png"));
        fixture.answer(fixture.lastAlert(), int(fixture.lastAlert()->request.buttons.size()) - 1);
        fixture.base.alerts.display = nullptr;
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(TestSingleNetworkViewController)
#include "test_single_network_view_controller.moc"
