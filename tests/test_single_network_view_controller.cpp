#include "App/MainWindow.h"
#include "Classes/NetworkListModel.h"
#include "Classes/RootViewController.h"
#include "Classes/ShareNetworkViewController.h"
#include "Classes/SingleNetworkViewController.h"
#include "Gui/ApplicationLook.h"
#include "Gui/NavigationStack.h"
#include "Gui/QrCodeView.h"
#include "Gui/QtAlertPresenter.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"
#include "support/Heartbeat.h"
#include "support/LogCapture.h"
#include "support/QrReader.h"
#include "support/WorldNetwork.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <future>

using RecordedAlert = RecordingAlertPresenter::RecordedAlert;

// The detail screen in the window: what it looks up on each display, what it forgets on each
// departure, its pass-phrase prompt and the join it starts, the joined access point's state,
// its keys, and forget and ignore from its sheet.
Q_DECLARE_METATYPE(Language)

class TestSingleNetworkViewController : public QObject
{
    Q_OBJECT

private:
    // "Home" (secured, pass phrase "right"), "Cafe" (open) and a hidden open network.
    struct Fixture
    {
        explicit Fixture(QJsonArray world = {},
                         std::chrono::milliseconds driverLimit = NetworkService::defaultDriverLimit)
            : base(driverLimit)
        {
            // An empty world means the default one, so a test cannot ask for a list without
            // networks through this parameter.
            if (world.isEmpty())
                world = {home(), cafe(),
                         worldNetwork(QString(), QStringLiteral("aa:00:00:00:00:03"), -50,
                                      QStringLiteral("OPEN"))};
            base.setWorld(world);
            // Link and host both report Wi-Fi from the outset, so a join that succeeds also finds
            // the internet reachable.
            base.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
            base.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
        }

        static QJsonObject home()
        {
            return worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -40,
                                QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right")));
        }
        // The join takes the driver this many seconds.
        static QJsonObject cafe(double delay = 0)
        {
            return worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -45,
                                QStringLiteral("OPEN"), QJsonObject{{QStringLiteral("delay"), delay}});
        }

        // Home becomes a known network with this pass phrase, as a join would leave it.
        void knowHome(const QString &passphrase)
        {
            // The address is in upper case although the world has it in lower case: the
            // application stores and looks up the upper-case form, and the match is exact.
            base.delegate.addToKnownList(QStringLiteral("AA:00:00:00:00:01"), QStringLiteral("Home"),
                                         QStringLiteral("WPA2"), passphrase);
        }

        // Starts the application; rows written before this are what the screens find.
        void launch()
        {
            // The order counts: the first scan is finished by settle() before the window exists,
            // so the list already has its rows when a test calls open().
            base.delegate.applicationDidFinishLaunching();
            base.settle();
            window = std::make_unique<MainWindow>(base.delegate, true);
            window->show();
        }

        RootViewController &root() { return *window->rootViewController(); }
        NavigationStack &stack() { return *root().navigationStack(); }

        // The list's row of the network of that MAC address, or of the first of that name.
        int row(const QString &name, const QString &mac = QString())
        {
            // A given address decides alone and the name is ignored; without one the first row of
            // that name in display order is returned. Both comparisons are case-sensitive, and -1
            // means not listed.
            const QAbstractItemModel &rows = *root().listView()->model();
            for (int row = 0; row < rows.rowCount(); ++row) {
                const QModelIndex index = rows.index(row, 0);
                if (mac.isEmpty() ? index.data(NetworkListModel::NameRole).toString() == name
                                  : index.data(NetworkListModel::MacRole).toString() == mac)
                    return row;
            }
            return -1;
        }

        // An empty string stands for a network that is not in the list, which lets a table row
        // express "gone" and "listed with this icon" in one column.
        QString listIcon(const QString &mac)
        {
            const int found = row(QString(), mac);
            return found < 0 ? QString()
                             : root()
                                   .listView()
                                   ->model()
                                   ->index(found, 0)
                                   .data(NetworkListModel::SecurityIconRole)
                                   .toString();
        }

        // Selecting the row pushes the detail screen, and the reference returned is to one shared
        // screen, so references from earlier calls show the new network too.
        SingleNetworkViewController &open(const QString &name, const QString &mac = QString())
        {
            const int found = row(name, mac);
            // QVERIFY cannot be used in a function that returns a value, so a missing row ends the
            // run here and not in a confusing failure later.
            if (found < 0)
                qFatal("no such network in the list");
            root().selectRow(found);
            return *root().fruitView();
        }

        // Popping takes the screen off the stack but does not destroy it; tests go on reading it
        // to see what it has forgotten.
        void back() { stack().pop(); }

        // Alerts stay in the list after they close, so this is the newest one shown, not
        // necessarily a visible one. At least one alert must have been recorded.
        std::shared_ptr<RecordedAlert> lastAlert() const { return base.alerts.alerts.last(); }

        void answer(const std::shared_ptr<RecordedAlert> &alert, int index)
        {
            // The index counts the request's buttons from 0. Advancing by 0 then runs what the
            // answer made due without moving the clock.
            base.alerts.answer(alert, index);
            base.runLoop.advance(0);
        }

        // Opens the management sheet and closes it with the button of that text, or cancels it.
        QStringList sheet(SingleNetworkViewController &detail, const QString &choice = QString())
        {
            // Cancel is the last button, so with Ignore, Forget and Cancel the default choice is 3
            // - 1 = 2. A named choice has to be on the sheet. The buttons are returned as they
            // were before the press.
            detail.showDialogActionButtons();
            const auto sheet = lastAlert();
            const QStringList buttons = sheet->request.buttons;
            answer(sheet, choice.isNull() ? int(buttons.size()) - 1 : int(buttons.indexOf(choice)));
            return buttons;
        }

        // The pass-phrase prompt, answered with the text typed and the button.
        void prompt(SingleNetworkViewController &detail, const QString &typed, int button = 1)
        {
            // Needs a network that asks for a pass phrase; for an open one the newest alert would
            // be the progress alert. Button 1 confirms and 0 cancels.
            detail.inputPWD();
            const auto prompt = lastAlert();
            // Set before the answer, because the handler reads the text when the button is
            // delivered.
            prompt->typed = typed;
            answer(prompt, button);
        }

        // Home joined from its screen with its pass phrase, the outcome read, and back to the list.
        void joinHome()
        {
            // Opened by address as well as name, so that it is the right row even in a world with
            // a second network called Home.
            prompt(open(QStringLiteral("Home"), QStringLiteral("AA:00:00:00:00:01")),
                   QStringLiteral("right"));
            base.settle();
            // Tests use this as preparation, so anything but a success stops the run at once,
            // before their own checks can mislead.
            if (lastAlert()->request.message != localizedString("connectSuccessMsgKey"))
                qFatal("Home did not join");
            answer(lastAlert(), 0);
            back();
        }

        QJsonObject joined() const
        {
            // Reads the simulated radio's own record, independent of what the application
            // believes. A missing or unreadable file gives an empty object, the same as a radio
            // that has joined nothing.
            QFile state(base.statePath());
            if (!state.open(QIODevice::ReadOnly))
                return {};
            return QJsonDocument::fromJson(state.readAll()).object();
        }

        DelegateFixture base;
        // Declared after the base so that it is destroyed first: the window refers to the delegate
        // that the base owns.
        std::unique_ptr<MainWindow> window;
    };

    // These helpers find widgets by object name, so the names are part of what the screen promises
    // the tests; renaming one there means renaming it here.
    static QLabel &connectedLabel(SingleNetworkViewController &detail)
    {
        return *detail.findChild<QLabel *>(QStringLiteral("ConnectionStatus"));
    }
    static QPushButton &connectButton(SingleNetworkViewController &detail)
    {
        return *detail.findChild<QPushButton *>(QStringLiteral("ConnectButton"));
    }
    static QPushButton &disconnectButton(SingleNetworkViewController &detail)
    {
        return *detail.findChild<QPushButton *>(QStringLiteral("DisconnectButton"));
    }
    static bool saysConnected(SingleNetworkViewController &detail)
    {
        // Asks whether the label would show if the screen did. Plain isVisible() would also depend
        // on the window and on whether the screen is on top.
        return connectedLabel(detail).isVisibleTo(&detail);
    }
    static bool offersDisconnect(SingleNetworkViewController &detail)
    {
        return disconnectButton(detail).isVisibleTo(&detail);
    }

    // For "Home" this is the localized text, a space, then "Home" and a single ellipsis character,
    // not three dots.
    static QString progressTitle(const QString &name)
    {
        return localizedString("connectingToNetworkMsgKey") + u' ' + name + u'…';
    }

    // Fixes the order as well as the choice: Ignore, then Forget for a known network, then Cancel,
    // so Cancel is at index 2 with Forget and 1 without.
    static QStringList sheetWith(bool forget)
    {
        QStringList buttons{localizedString("IgnoreButtonKey")};
        if (forget)
            buttons << localizedString("ForgetButtonKey");
        return buttons << localizedString("CancelButtonKey");
    }

    // Without a date this is the bare label, the line for a known network whose stored date cannot
    // be shown. A network that is not known has an empty line instead.
    static QString lastLogin(const QString &date = QString())
    {
        return date.isEmpty() ? localizedString("lastLoginDateKey")
                              : localizedString("lastLoginDateKey") + u' ' + date;
    }

private slots:
    // The rows' dates are as the C locale shows them, whatever the machine's.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void theLastJoinIsShownAsTheLocaleWritesDates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("line");
        QTest::newRow("German") << "de_DE" << Language::German << "2026-03-04 17:06:07"
                                << "Zuletzt verbunden: 04.03.26 17:06";
        QTest::newRow("Swiss German, midnight") << "de_CH" << Language::German << "2026-12-31 00:00:00"
                                                << "Zuletzt verbunden: 31.12.26 00:00";
        QTest::newRow("American") << "en_US" << Language::English << "2026-03-04 17:06:07"
                                  << "Last connected: 3/4/26 5:06 PM";
        QTest::newRow("British") << "en_GB" << Language::English << "2026-03-04 17:06:07"
                                 << "Last connected: 04/03/2026 17:06";
        // English texts, as Zorvi has no Japanese, with the desktop's dates.
        QTest::newRow("Japanese") << "ja_JP" << Language::English << "2026-03-04 17:06:07"
                                  << "Last connected: 2026/03/04 17:06";
        // Berlin's clocks skipped this hour; the date is still the one stored.
        QTest::newRow("a skipped hour") << "de_DE" << Language::German << "2024-03-31 02:30:00"
                                        << "Zuletzt verbunden: 31.03.24 02:30";
        QTest::newRow("not a date") << "de_DE" << Language::German << "31.03.2024"
                                    << "Zuletzt verbunden:";
    }

    void theLastJoinIsShownAsTheLocaleWritesDates()
    {
        QFETCH(QString, locale);
        QFETCH(Language, language);
        QFETCH(QString, stored);
        QFETCH(QString, line);
        const auto restore = qScopeGuard([] {
            QLocale::setDefault(QLocale::c());
            LocalizedStringTable::use(Language::English);
        });
        QLocale::setDefault(QLocale(locale));
        LocalizedStringTable::use(language);
        Fixture fixture;
        fixture.base.database.exec(
            QStringLiteral("insert into known_list(mac,ssid,security,password,last_login_date) "
                           "values('AA:00:00:00:00:01','Home','WPA2','','%1')")
                .arg(stored));
        fixture.launch();
        QCOMPARE(fixture.open(QStringLiteral("Home")).lastLoginLine(), line);
    }

    // Keeps two forms apart: the label spells out invisible characters, while the field behind it
    // keeps them raw, since escaping that one would break lookups and joins.
    void theMacLineShowsEveryCharacterItHolds()
    {
        // A direction override or a zero-width space could make one address pass for another.
        Fixture fixture({worldNetwork(QStringLiteral("Odd"), QStringLiteral("aa:bb:\u202Ecc:\u200Bdd"), -50,
                                      QStringLiteral("OPEN"))});
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Odd"));
        auto *mac = detail.findChild<QLabel *>(QStringLiteral("lablMAC"));
        QVERIFY(mac);
        // The doubled backslash makes the expected text hold a visible backslash followed by
        // u202e, six ordinary characters in place of the invisible one.
        QCOMPARE(mac->text(), QStringLiteral("AA:BB:\\u202eCC:\\u200bDD"));
        // The address itself, as stored and looked up, is the driver's.
        QCOMPARE(detail.fields().mac, QStringLiteral("AA:BB:\u202ECC:\u200BDD"));
    }

    void eachDisplayLooksUpTheExactNetwork_data()
    {
        QTest::addColumn<QString>("storedMac");
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedSecurity");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("forgetOffered");
        QTest::newRow("known") << "AA:00:00:00:00:01"
                               << "2026-03-04 05:06:07"
                               << "Home"
                               << "WPA2" << lastLogin(QStringLiteral("4 Mar 2026 05:06:07")) << true;
        QTest::newRow("stored in lower case") << "aa:00:00:00:00:01"
                                              << "2026-03-04 05:06:07"
                                              << "Home"
                                              << "WPA2" << QString() << false;
        // The suite runs in Berlin's time zone, where clocks skipped this hour.
        QTest::newRow("a time a clock change skipped")
            << "AA:00:00:00:00:01"
            << "2024-03-31 02:30:00"
            << "Home"
            << "WPA2" << lastLogin(QStringLiteral("31 Mar 2024 02:30:00")) << true;
        QTest::newRow("empty date") << "AA:00:00:00:00:01" << QString() << "Home"
                                    << "WPA2" << lastLogin() << true;
        QTest::newRow("date in another pattern") << "AA:00:00:00:00:01"
                                                 << "04/03/2026 05:06"
                                                 << "Home"
                                                 << "WPA2" << lastLogin() << true;
        QTest::newRow("another network's entry") << "AA:00:00:00:00:02"
                                                 << "2026-03-04 05:06:07"
                                                 << "Home"
                                                 << "WPA2" << QString() << false;
        QTest::newRow("another name under its MAC") << "AA:00:00:00:00:01"
                                                    << "2026-03-04 05:06:07"
                                                    << "Totally Different"
                                                    << "WPA2" << QString() << false;
        QTest::newRow("saved with another security") << "AA:00:00:00:00:01"
                                                     << "2026-03-04 05:06:07"
                                                     << "Home"
                                                     << "WEP" << QString() << false;
    }

    void eachDisplayLooksUpTheExactNetwork()
    {
        QFETCH(QString, storedMac);
        QFETCH(QString, storedDate);
        QFETCH(QString, storedName);
        QFETCH(QString, storedSecurity);
        QFETCH(QString, line);
        QFETCH(bool, forgetOffered);
        Fixture fixture;
        // Written straight into the table so that rows with odd dates or lower-case addresses can
        // exist. The placeholders are numbered by the order of arg(), so the date, passed second,
        // is %2 although it comes last in the statement.
        fixture.base.database.exec(
            QStringLiteral("insert into known_list(mac,ssid,security,password,last_login_date) "
                           "values('%1','%3','%4','','%2')")
                .arg(storedMac, storedDate, storedName, storedSecurity));
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        QCOMPARE(detail.lastLoginLine(), line);
        // The stored password is empty in these rows, so a found row gives an optional that holds
        // something; no match gives one that holds nothing.
        QCOMPARE(detail.PasswordVal().has_value(), forgetOffered);

        detail.showDialogActionButtons();
        // The reference stays valid after the temporary pointer is gone, as the recorded list
        // keeps the alert alive.
        const AlertRequest &sheet = fixture.lastAlert()->request;
        QCOMPARE(sheet.style, AlertRequest::Style::ActionSheet);
        QCOMPARE(sheet.title, localizedString("manageNetworkTitleKey"));
        QCOMPARE(sheet.buttons, sheetWith(forgetOffered));
        // Index 0 is Ignore, which is marked as destructive whether or not Forget is there.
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
        QCOMPARE(fixture.open(QStringLiteral("Home")).lastLoginLine(), lastLogin("2 Feb 2026 10:20:30"));
    }

    void leavingForgetsWhatTheDisplayFound()
    {
        Fixture fixture;
        // Before the launch, so that the first display already finds Home as known.
        fixture.knowHome(QStringLiteral("right"));
        fixture.launch();
        SingleNetworkViewController &home = fixture.open(QStringLiteral("Home"));
        QVERIFY(!home.lastLoginLine().isEmpty());
        QCOMPARE(home.PasswordVal(), QStringLiteral("right"));

        fixture.back();
        // Read through the old reference after the screen was left: the line and the phrase have
        // to be gone at departure, not when the next network overwrites them.
        QVERIFY(home.lastLoginLine().isEmpty());
        QVERIFY(!home.PasswordVal());
        SingleNetworkViewController &cafe = fixture.open(QStringLiteral("Cafe"));
        QCOMPARE(&cafe, &home); // one screen, refilled
        QVERIFY(cafe.lastLoginLine().isEmpty());
        QCOMPARE(fixture.sheet(cafe), sheetWith(false));

        // Another tab and back: the screen leaves and looks up again.
        fixture.back();
        fixture.open(QStringLiteral("Home"));
        // Changing the tab leaves the stack as it is, so this shows that hiding the screen counts
        // as a departure and showing it again as a new display.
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
        // It names the network it asks for, and Enter is its OK, Escape its Cancel.
        QCOMPARE(prompt->request.message,
                 localizedString("passwordForNetworkMsgKey") + QStringLiteral(" Home"));
        QCOMPARE(prompt->request.cancelButton, 0);
        QCOMPARE(prompt->request.defaultButton, 1);
        QCOMPARE(prompt->request.buttons.value(1), localizedString("OkButtonKey"));
        QCOMPARE(prompt->request.entryField->text, QStringLiteral("right"));
        QCOMPARE(prompt->request.entryField->placeholder, localizedString("PasswordMsgKey"));
        QVERIFY(prompt->request.entryField->masked);

        // Cancel starts nothing and keeps what was remembered.
        fixture.answer(prompt, 0);
        QVERIFY(fixture.base.delegate.networkService().isIdle());
        fixture.base.settle();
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
        // Nothing is known about Home yet, so the first prompt comes up empty, and cancelling it
        // must not leave anything behind.
        QCOMPARE(fixture.lastAlert()->request.entryField->text, QString());
        fixture.answer(fixture.lastAlert(), 0);

        fixture.prompt(detail, QStringLiteral("right"));
        QCOMPARE(fixture.lastAlert()->request.title, progressTitle(QStringLiteral("Home")));
        // The spinning indicator tells the progress alert from the prompt that it follows.
        QCOMPARE(fixture.lastAlert()->request.activityIndicator.has_value(), true);
        QCOMPARE(fixture.sheet(detail), sheetWith(true)); // before the outcome: typed, not yet saved
        // The outcome is recorded after the sheet opened above, so lastAlert() is the outcome
        // again from here on.
        fixture.base.settle();
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("connectSuccessMsgKey"));
        fixture.answer(fixture.lastAlert(), 0);
        // This is the same display, never left in between, so the phrase comes from the screen's
        // memory or what the join saved, without a new lookup on display.
        detail.inputPWD();
        QCOMPARE(fixture.lastAlert()->request.entryField->text, QStringLiteral("right"));
    }

    void aFailedJoinFromThePromptTakesTheForgetChoiceAway()
    {
        Fixture fixture;
        // The stored phrase is wrong on purpose: the access point wants "right", so confirming
        // "old" is refused.
        fixture.knowHome(QStringLiteral("old"));
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        fixture.prompt(detail, QStringLiteral("old"));
        // Forgotten when the driver refuses, not before.
        QCOMPARE(detail.PasswordVal(), QStringLiteral("old"));
        fixture.base.settle();
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("authenticationFailMsgKey"));
        // The refusal clears the screen's own copy, which takes Forget off the sheet and leaves
        // the next prompt empty.
        QCOMPARE(fixture.sheet(detail), sheetWith(false));
        detail.inputPWD();
        QCOMPARE(fixture.lastAlert()->request.entryField->text, QString());
        fixture.answer(fixture.lastAlert(), 0);

        // The row in the database was not deleted by the failure, so a new display looks it up and
        // offers Forget again.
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
        QTest::addColumn<QStringList>("buttons");
        const QStringList cancel{localizedString("CancelButtonKey")};
        QTest::newRow("time-out") << "Home" << -6 << "right"
                                  << "timeoutMsgKey" << cancel;
        QTest::newRow("wrong pass phrase")
            << "Home" << 0 << "wrong"
            << "authenticationFailMsgKey" << (cancel + QStringList{localizedString("TryAgainButtonKey")});
        QTest::newRow("other failure") << "Home" << -1 << "right"
                                       << "connectFailMsgKey" << cancel;
    }

    void outcomesAreToldByTheirCode()
    {
        QFETCH(QString, name);
        QFETCH(int, associate);
        QFETCH(QString, typed);
        QFETCH(QString, messageKey);
        QFETCH(QStringList, buttons);
        Fixture fixture(
            {worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -40,
                          QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right"), associate)),
             worldNetwork(QString(), QStringLiteral("aa:00:00:00:00:03"), -50, QStringLiteral("OPEN"))});
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(name);
        if (typed.isNull())
            detail.inputPWD();
        else
            fixture.prompt(detail, typed);
        // The progress alert at once, the outcome when the driver has answered.
        const auto progress = fixture.lastAlert();
        QCOMPARE(progress->request.title, progressTitle(name));
        fixture.base.settle();
        QCOMPARE(fixture.base.alerts.alerts.size(), typed.isNull() ? 2 : 3);
        QVERIFY(!progress->visible);
        const AlertRequest &outcome = fixture.lastAlert()->request;
        QCOMPARE(outcome.title, localizedString("connectionStatusTitleMsgKey"));
        QCOMPARE(outcome.message, localizedString(messageKey.toLatin1().constData()));
        QCOMPARE(outcome.buttons, buttons);
        QVERIFY(!detail.PasswordVal());
        QVERIFY(fixture.base.database.rows(QStringLiteral("select * from known_list")).isEmpty());
        QVERIFY(!saysConnected(detail));
    }

    // A refused pass phrase: Try Again brings the prompt back holding what was typed, and the
    // corrected phrase joins and is saved; Cancel leaves it there.
    void tryAgainReopensThePromptWithTheTypedText()
    {
        Fixture fixture;
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        fixture.prompt(detail, QStringLiteral("rihgt"));
        fixture.base.settle();
        const auto refused = fixture.lastAlert();
        QCOMPARE(refused->request.message, localizedString("authenticationFailMsgKey"));
        QCOMPARE(refused->request.cancelButton, 0);
        QCOMPARE(refused->request.defaultButton, 1);
        fixture.answer(refused, 1);

        const auto again = fixture.lastAlert();
        QVERIFY(again != refused);
        QCOMPARE(again->request.title, localizedString("PasswordEntryRequestMsgKey"));
        QCOMPARE(again->request.entryField->text, QStringLiteral("rihgt"));
        // Nothing of the refused phrase was kept meanwhile.
        QVERIFY(fixture.base.database.rows(QStringLiteral("select * from known_list")).isEmpty());
        again->typed = QStringLiteral("right");
        fixture.answer(again, 1);
        fixture.base.settle();
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("connectSuccessMsgKey"));
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac, ssid from known_list")),
                 QList<QVariantList>{QVariantList({"AA:00:00:00:00:01", "Home"})});

        // A second refusal answered with Cancel opens nothing more.
        fixture.answer(fixture.lastAlert(), 0);
        fixture.prompt(detail, QStringLiteral("wrong"));
        fixture.base.settle();
        const qsizetype shown = fixture.base.alerts.alerts.size();
        fixture.answer(fixture.lastAlert(), 0);
        QCOMPARE(fixture.base.alerts.alerts.size(), shown);
    }

    // A row's menu, by a right click, the Menu key or a long press, offers Connect, Forget
    // for a known network only, and Ignore, each doing what the detail screen does.
    void aRowsMenuRunsTheDetailScreensOperations_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("choice");
        QTest::newRow("right click, connect")
            << "right click" << false << localizedString("ConnectionButtonKey");
        QTest::newRow("Menu key, forget") << "Menu key" << true << localizedString("ForgetButtonKey");
        QTest::newRow("long press, ignore") << "long press" << false << localizedString("IgnoreButtonKey");
        QTest::newRow("long press, known, connect")
            << "long press" << true << localizedString("ConnectionButtonKey");
    }

    void aRowsMenuRunsTheDetailScreensOperations()
    {
        QFETCH(QString, opening);
        QFETCH(bool, known);
        QFETCH(QString, choice);
        Fixture fixture;
        if (known)
            fixture.knowHome(QStringLiteral("right"));
        fixture.launch();
        QListView &list = *fixture.root().listView();
        const QModelIndex home = list.model()->index(fixture.row(QStringLiteral("Home")), 0);
        const QPoint at = list.visualRect(home).center();
        if (opening == u"right click") {
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
            QApplication::sendEvent(list.viewport(), &click);
        } else if (opening == u"Menu key") {
            list.setFocus();
            list.setCurrentIndex(home);
            QTest::keyClick(&list, Qt::Key_Menu);
        } else {
            QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at);
            QTRY_VERIFY(fixture.root().rowMenu());
            QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
        }
        QMenu *menu = fixture.root().rowMenu();
        QVERIFY(menu);
        QStringList offered;
        for (QAction *action : menu->actions())
            offered << action->text();
        QStringList expected{localizedString("ConnectionButtonKey"), localizedString("IgnoreButtonKey")};
        if (known)
            expected.insert(1, localizedString("ForgetButtonKey"));
        QCOMPARE(offered, expected);
        // The list stays: a long press lifted on the menu opens no detail screen.
        QCOMPARE(fixture.stack().depth(), 1);
        menu->actions().at(offered.indexOf(choice))->trigger();
        fixture.base.runLoop.advance(0);

        const QString knownRows = QStringLiteral("select ssid from known_list");
        if (choice == localizedString("ConnectionButtonKey")) {
            const auto prompt = fixture.lastAlert();
            QCOMPARE(prompt->request.title, localizedString("PasswordEntryRequestMsgKey"));
            QCOMPARE(prompt->request.entryField->text, known ? QStringLiteral("right") : QString());
            QVERIFY(prompt->request.message.endsWith(QStringLiteral("Home")));
        } else if (choice == localizedString("ForgetButtonKey")) {
            QVERIFY(fixture.base.database.rows(knownRows).isEmpty());
            QVERIFY(fixture.row(QStringLiteral("Home")) >= 0);
        } else {
            QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac from ignore_list")),
                     QList<QVariantList>{QVariantList({"AA:00:00:00:00:01"})});
            QCOMPARE(fixture.row(QStringLiteral("Home")), -1);
        }
        QCOMPARE(fixture.stack().depth(), 1);
    }

    // A hidden network is joined by the name typed in the join-other dialog: from its row with
    // its MAC address filled in, or from the list's button with none. Its known entry keeps the
    // name, under the MAC address of the access point joined, and the list shows it known from
    // then on.
    void aHiddenNetworkIsJoinedByItsName_data()
    {
        QTest::addColumn<bool>("fromRow");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("security");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("messageKey");
        QTest::newRow("its row") << true << "Attic"
                                 << "WPA2"
                                 << "secret"
                                 << "connectSuccessMsgKey";
        QTest::newRow("the list's button") << false << "Attic"
                                           << "WPA2"
                                           << "secret"
                                           << "connectSuccessMsgKey";
        QTest::newRow("another name") << true << "Atic"
                                      << "WPA2"
                                      << "secret"
                                      << "connectFailMsgKey";
        QTest::newRow("a wrong pass phrase") << false << "Attic"
                                             << "WPA2"
                                             << "wrong"
                                             << "authenticationFailMsgKey";
        // WPA is offered as "WPA/WPA2"; the entry keeps the security the scans say.
        QTest::newRow("a WPA network") << true << "Attic"
                                       << "WPA"
                                       << "secret"
                                       << "connectSuccessMsgKey";
        QTest::newRow("a name with spaces and a mark") << true << " Back\\slash \u200f"
                                                       << "OPEN" << QString() << "connectSuccessMsgKey";
    }

    void aHiddenNetworkIsJoinedByItsName()
    {
        QFETCH(bool, fromRow);
        QFETCH(QString, name);
        QFETCH(QString, security);
        QFETCH(QString, typed);
        QFETCH(QString, messageKey);
        const QString realName =
            security == u"OPEN" ? QStringLiteral(" Back\\slash \u200f") : QStringLiteral("Attic");
        QJsonObject simulation = withPassphrase(QStringLiteral("secret"));
        simulation.insert(QStringLiteral("name"), realName);
        Fixture fixture({Fixture::home(), worldNetwork(QString(), QStringLiteral("aa:00:00:00:00:03"), -50,
                                                       security, simulation)});
        fixture.launch();
        if (fromRow) {
            fixture.open(QStringLiteral("[hidden]")).inputPWD();
            // Connect opens the dialog and joins nothing yet.
            QVERIFY(fixture.base.alerts.alerts.isEmpty());
        } else {
            auto *button = fixture.root().findChild<QPushButton *>(QStringLiteral("JoinOtherButton"));
            QVERIFY(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QWidget *dialog = fixture.window->findChild<QWidget *>(QStringLiteral("JoinOtherDialog"));
        QVERIFY(dialog && dialog->isVisible());
        const auto labels = dialog->findChildren<QLabel *>();
        const bool macShown = std::any_of(labels.begin(), labels.end(), [](QLabel *label) {
            return label->isVisible() && label->text() == u"AA:00:00:00:00:03";
        });
        QCOMPARE(macShown, fromRow);
        auto *join = dialog->findChild<QPushButton *>(QStringLiteral("JoinButton"));
        // Nothing to join without a name.
        QVERIFY(!join->isEnabled());
        dialog->findChild<QLineEdit *>(QStringLiteral("editName"))->setText(name);
        auto *securityChoice = dialog->findChild<QComboBox *>();
        const QString offered = security == u"WPA" ? QStringLiteral("WPA2") : security;
        // From the row, the scan's security is chosen already.
        if (fromRow)
            QCOMPARE(securityChoice->currentData().toString(), offered);
        securityChoice->setCurrentIndex(securityChoice->findData(offered));
        auto *passphrase = dialog->findChild<QLineEdit *>(QStringLiteral("editPassword"));
        QCOMPARE(passphrase->echoMode(), QLineEdit::Password);
        QCOMPARE(passphrase->isEnabled(), security != u"OPEN");
        passphrase->setText(typed);
        QTest::keyClick(passphrase, Qt::Key_Return);
        QTRY_VERIFY(!fixture.window->findChild<QWidget *>(QStringLiteral("JoinOtherDialog")));
        fixture.base.settle();
        QCOMPARE(fixture.lastAlert()->request.message, localizedString(messageKey.toLatin1().constData()));
        const QList<QVariantList> known =
            fixture.base.database.rows(QStringLiteral("select mac, ssid, security from known_list"));
        if (messageKey == u"connectSuccessMsgKey") {
            QCOMPARE(known, QList<QVariantList>{QVariantList({"AA:00:00:00:00:03", name, security})});
            QCOMPARE(fixture.joined().value(QLatin1String("SSID_STR")).toString(), name);
            // The next scan still names it "[hidden]"; the list knows it by its entry.
            fixture.root().reloadTableDataByButton();
            fixture.base.settle();
            const QList<SingleNetwork> &listed = fixture.root().WiFiList();
            const auto row = std::find_if(listed.begin(), listed.end(), [](const SingleNetwork &network) {
                return network.BSSID().toUpper() == u"AA:00:00:00:00:03";
            });
            QVERIFY(row != listed.end());
            QCOMPARE(row->SSID_STR(), QStringLiteral("[hidden]"));
            QCOMPARE(row->network_type_flg(), security == u"OPEN" ? 1 : 0);
            // Its Connect offers the dialog again, filled in as it was saved.
            if (fromRow)
                fixture.back();
            fixture.open(QStringLiteral("[hidden]")).inputPWD();
            QWidget *again = fixture.window->findChild<QWidget *>(QStringLiteral("JoinOtherDialog"));
            QVERIFY(again && again->isVisible());
            QCOMPARE(again->findChild<QLineEdit *>(QStringLiteral("editName"))->text(), name);
            QCOMPARE(again->findChild<QComboBox *>()->currentData().toString(), offered);
            QCOMPARE(again->findChild<QLineEdit *>(QStringLiteral("editPassword"))->text(), typed);
            again->close();
        } else {
            QVERIFY(known.isEmpty());
        }
    }

    void anOpenNetworkJoinsWithoutAPassPhrase()
    {
        Fixture fixture;
        fixture.launch();
        fixture.open(QStringLiteral("Cafe")).inputPWD();
        // The newest alert has no entry field, so the screen went straight to the progress alert.
        QVERIFY(!fixture.lastAlert()->request.entryField);
        QCOMPARE(fixture.lastAlert()->request.title, progressTitle(QStringLiteral("Cafe")));
        // This is the fixture's clock, which moves when the run loop is advanced, so an unchanged
        // time proves that no timer was waited for.
        const QDateTime started = fixture.base.runLoop.now();
        fixture.base.settle();
        // The radio records whether it was handed a phrase: an open network must get none, which
        // is different from an empty one.
        QCOMPARE(fixture.joined().value(QLatin1String("withPassphrase")), QJsonValue(false));
        // The internet answered at once, so the outcome did not wait its four seconds.
        QCOMPARE(fixture.base.runLoop.now(), started);
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("connectSuccessMsgKey"));
        // A success writes one row with the upper-case address, although the driver reported it in
        // lower case.
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac, ssid, security from known_list")),
                 QList<QVariantList>{QVariantList({"AA:00:00:00:00:02", "Cafe", "OPEN"})});
    }

    void anEmptyFieldIsPassedAsAnEmptyPassPhrase()
    {
        // The access point expects the empty string as its phrase, so the join works when the
        // empty field reaches the driver as a phrase of no characters.
        Fixture fixture({worldNetwork(QStringLiteral("Blank"), QStringLiteral("aa:00:00:00:00:04"), -40,
                                      QStringLiteral("WPA2"), withPassphrase(QString()))});
        fixture.launch();
        fixture.prompt(fixture.open(QStringLiteral("Blank")), QString());
        fixture.base.settle();
        // True shows that a phrase was given. Treating empty as absent would record false here.
        QCOMPARE(fixture.joined().value(QLatin1String("withPassphrase")), QJsonValue(true));
        QCOMPARE(fixture.joined().value(QLatin1String("BSSID")), QJsonValue("aa:00:00:00:00:04"));
    }

    void twinsJoinTheFirstButAreRememberedAsShown()
    {
        // The weaker twin, at -70, comes first in the driver's list, while the screen's list puts
        // the one at -30 on top. The join goes by name and takes the driver's first match, so the
        // two differ.
        Fixture fixture({worldNetwork(QStringLiteral("Twin"), QStringLiteral("aa:00:00:00:00:05"), -70,
                                      QStringLiteral("OPEN")),
                         worldNetwork(QStringLiteral("Twin"), QStringLiteral("aa:00:00:00:00:06"), -30,
                                      QStringLiteral("OPEN"))});
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Twin")); // the stronger one
        QCOMPARE(detail.fields().mac, QStringLiteral("AA:00:00:00:00:06"));
        detail.inputPWD();
        fixture.base.settle();
        QCOMPARE(fixture.joined().value(QLatin1String("BSSID")), QJsonValue("aa:00:00:00:00:05"));
        // The known list follows the screen: it gets the address on display, ending in 06, and not
        // 05, which the radio joined.
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac from known_list")),
                 QList<QVariantList>{QVariantList({"AA:00:00:00:00:06"})});
        // Connected is the access point the driver joined, not the one on screen.
        QCOMPARE(fixture.base.delegate.connectionState().mac(), QStringLiteral("AA:00:00:00:00:05"));
        QVERIFY(!saysConnected(detail));
    }

    void theProgressAlertIsUpWhileTheDriverJoins()
    {
        // The delay of one second keeps the driver busy long enough to look at the screen in the
        // middle of the join.
        Fixture fixture({Fixture::cafe(1.0)});
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Cafe"));
        // Started before the click so that its beats and its elapsed time cover the whole join.
        Heartbeat beat;
        QTest::mouseClick(&connectButton(detail), Qt::LeftButton);
        // Up before the driver has answered, with its wheel and its way out.
        QVERIFY(!fixture.base.delegate.networkService().isIdle());
        QCOMPARE(fixture.base.alerts.alerts.size(), 1);
        const auto progress = fixture.lastAlert();
        QVERIFY(progress->visible);
        QCOMPARE(progress->request.title, progressTitle(QStringLiteral("Cafe")));
        QVERIFY(progress->request.activityIndicator.has_value());
        QCOMPARE(progress->request.buttons, QStringList{localizedString("CancelButtonKey")});
        QVERIFY(detail.connection().inProgress());
        // The radio has not finished, so its state holds nothing yet and the alert cannot be a
        // result of the join.
        QVERIFY(fixture.joined().isEmpty());

        // Waits in real time with the event loop running, because the behaviour of that loop
        // during the join is what is being measured.
        QTRY_VERIFY_WITH_TIMEOUT(!progress->visible, 10'000);
        QVERIFY(beat.elapsed() >= 1000);
        // The event loop ran all along: the timer kept its beat.
        QVERIFY2(beat.beats().size() > 50, qPrintable(QString::number(beat.beats().size())));
        // A driver call made on the window's thread would stop the timer for the full second, a
        // gap of 1000 ms against the 200 allowed.
        QVERIFY2(beat.longestGap() < 200, qPrintable(QString::number(beat.longestGap())));
        fixture.base.settle();
        // Progress and outcome, two alerts in total, as an open network has no prompt.
        QCOMPARE(fixture.base.alerts.alerts.size(), 2);
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("connectSuccessMsgKey"));
        QCOMPARE(fixture.joined().value(QLatin1String("BSSID")), QJsonValue("aa:00:00:00:00:02"));
        QVERIFY(saysConnected(detail));
    }

    void cancelWritesNothingAndDropsTheLateResult_data()
    {
        QTest::addColumn<bool>("driverBusy");
        QTest::newRow("while the driver joins") << false;
        // The cancel reaches the join before the driver has begun it.
        QTest::newRow("while the driver finishes something else") << true;
    }

    void cancelWritesNothingAndDropsTheLateResult()
    {
        QFETCH(bool, driverBusy);
        Fixture fixture({Fixture::home(), Fixture::cafe(1.0)});
        fixture.launch();
        // A connection must exist beforehand, or there would be nothing to show whether the cancel
        // kept it or lost it.
        fixture.joinHome();
        // The date is read along with the address, so an update to Home's row would be noticed as
        // well as a new row for Cafe.
        const QList<QVariantList> known =
            fixture.base.database.rows(QStringLiteral("select mac, last_login_date from known_list"));
        QCOMPARE(known.size(), 1);
        const qsizetype alertsBefore = fixture.base.alerts.alerts.size();

        // Declared after the fixture, hence destroyed before it: if a check fails and returns
        // early, the abandoned promise ends the wait and the blocked job can finish.
        std::promise<void> release;
        // Occupies the driver with a job that waits for the promise, so that the join queues
        // behind it. The shared future lets the lambda be copied, which a plain future would not.
        if (driverBusy)
            fixture.base.delegate.networkService().run<int>(
                [finished = release.get_future().share()](WirelessDriver &, const std::atomic<bool> &) {
                    finished.wait();
                    return 0;
                },
                [](int) {});
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Cafe"));
        QTest::mouseClick(&connectButton(detail), Qt::LeftButton);
        const auto progress = fixture.lastAlert();
        QCOMPARE(progress->request.title, progressTitle(QStringLiteral("Cafe")));
        // Pressed once the driver is in the join (it takes a second), or while it still waits.
        if (!driverBusy)
            QTest::qWait(500);
        // Button 0 is the progress alert's Cancel. The alert and the connection have to react at
        // once, while the driver may still be working.
        fixture.answer(progress, 0);
        QVERIFY(!progress->visible);
        QVERIFY(!detail.connection().inProgress());
        // Comes after the cancel so that the queued join is already marked when the driver gets to
        // it. With no job waiting it has no effect.
        release.set_value();

        // The driver answers, then the longest wait for the internet passes: nothing follows.
        fixture.base.settle();
        fixture.base.pass(6.0);
        // The one new alert is the progress alert; a late success or failure must not add another.
        QCOMPARE(fixture.base.alerts.alerts.size(), alertsBefore + 1);
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac, last_login_date from known_list")),
                 known);
        QVERIFY(!saysConnected(detail));
        if (driverBusy) {
            // The driver never saw the join: the device, and so the state, are as they were.
            QCOMPARE(fixture.joined().value(QLatin1String("BSSID")), QJsonValue("aa:00:00:00:00:01"));
            QCOMPARE(fixture.base.delegate.connectedSSID(), QStringLiteral("Home"));
            QCOMPARE(fixture.base.delegate.connectionState().mac(), QStringLiteral("AA:00:00:00:00:01"));
            QCOMPARE(fixture.base.delegate.connectionStatus(), QStringLiteral("YES"));
        } else {
            // The simulated radio left Home for the join it was told to stop: the state says so.
            QVERIFY(!fixture.joined().contains(QLatin1String("BSSID")));
            // The cancelled join had already taken the radio off Home, so the application has to
            // give up that address as well instead of showing a stale connection.
            QVERIFY(!fixture.base.delegate.connectionState().mac());
            QCOMPARE(fixture.base.delegate.connectionStatus(), QStringLiteral("NO"));
        }

        // The screen joins again as before.
        QTest::mouseClick(&connectButton(detail), Qt::LeftButton);
        fixture.base.settle();
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("connectSuccessMsgKey"));
        QVERIFY(saysConnected(detail));
    }

    void theJoinedAccessPointSaysConnectedAndOffersDisconnect_data()
    {
        QTest::addColumn<bool>("driverLeaves");
        QTest::newRow("the driver leaves") << true;
        QTest::newRow("the driver cannot leave") << false;
    }

    void theJoinedAccessPointSaysConnectedAndOffersDisconnect()
    {
        QFETCH(bool, driverLeaves);
        // Home's twin of the same name comes later in the driver's list: the join takes Home.
        Fixture fixture(
            {Fixture::home(), worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:0a"), -60,
                                           QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right")))});
        fixture.launch();
        // The disconnect button depends on the driver being able to leave, so this is checked
        // first to keep later failures easy to read.
        QVERIFY(fixture.base.delegate.canDisconnect());
        SingleNetworkViewController &detail =
            fixture.open(QStringLiteral("Home"), QStringLiteral("AA:00:00:00:00:01"));
        QVERIFY(!saysConnected(detail));
        QVERIFY(!offersDisconnect(detail));

        fixture.prompt(detail, QStringLiteral("right"));
        // The join is still under way here; showing the label already would claim a connection
        // that may yet be refused.
        QVERIFY(!saysConnected(detail)); // not before the join is confirmed
        fixture.base.settle();
        // On the screen that is up, at once.
        QVERIFY(saysConnected(detail));
        QCOMPARE(connectedLabel(detail).text(), localizedString("connectedMsgKey"));
        QVERIFY(offersDisconnect(detail));
        fixture.answer(fixture.lastAlert(), 0);

        fixture.back();
        // Same name, other address: the label and the button go by the access point, so the twin
        // shows neither while Home is joined.
        SingleNetworkViewController &twin =
            fixture.open(QStringLiteral("Home"), QStringLiteral("AA:00:00:00:00:0A"));
        QVERIFY(!saysConnected(twin));
        QVERIFY(!offersDisconnect(twin));
        fixture.back();
        fixture.open(QStringLiteral("Home"), QStringLiteral("AA:00:00:00:00:01"));
        // The state comes back on a new display, not just at the moment the join succeeds.
        QVERIFY(saysConnected(detail));

        if (!driverLeaves) {
            // The simulated device cannot write that it left.
            QVERIFY(QFile::remove(fixture.base.statePath()));
            QVERIFY(QDir().mkdir(fixture.base.statePath()));
        }
        const qsizetype alertsBefore = fixture.base.alerts.alerts.size();
        QTest::mouseClick(&disconnectButton(detail), Qt::LeftButton);
        // Checked before settle(), while the driver has not answered; the button comes back
        // afterwards whatever the outcome.
        QVERIFY(!disconnectButton(detail).isEnabled()); // one press, one driver call
        fixture.base.settle();
        QVERIFY(disconnectButton(detail).isEnabled());
        if (driverLeaves) {
            QCOMPARE(fixture.base.delegate.connectionStatus(), QStringLiteral("NO"));
            // Accepts both an absent address and an empty one as being disconnected.
            QVERIFY(fixture.base.delegate.connectionState().mac().value_or(QString()).isEmpty());
            QVERIFY(!saysConnected(detail));
            QVERIFY(!offersDisconnect(detail));
            QVERIFY(!fixture.joined().contains(QLatin1String("BSSID")));
            // A disconnect that works is shown by the screen alone, without an alert.
            QCOMPARE(fixture.base.alerts.alerts.size(), alertsBefore);
        } else {
            QCOMPARE(fixture.base.alerts.alerts.size(), alertsBefore + 1);
            QCOMPARE(fixture.lastAlert()->request.message, localizedString("disconnectFailMsgKey"));
            // After a failed disconnect the device is still joined, so status, address, label and
            // button have to stay as they were.
            QCOMPARE(fixture.base.delegate.connectionStatus(), QStringLiteral("YES"));
            QCOMPARE(fixture.base.delegate.connectionState().mac(), QStringLiteral("AA:00:00:00:00:01"));
            QVERIFY(saysConnected(detail));
            QVERIFY(offersDisconnect(detail));
        }
    }

    void forgetRemovesExactlyTheShownMacsRows()
    {
        Fixture fixture;
        // Two rows share the displayed address exactly and a third has it in lower case.
        // Forgetting has to take the first two and leave the third.
        fixture.base.database.exec(
            QStringLiteral("insert into known_list(mac,ssid,security,password,last_login_date) values"
                           "('AA:00:00:00:00:01','Home','WPA2','','2026-01-01 00:00:00'),"
                           "('AA:00:00:00:00:01','Home','WPA2','','2026-01-02 00:00:00'),"
                           "('aa:00:00:00:00:01','Home','WPA2','','2026-01-03 00:00:00')"));
        // The phrase is kept in a separate store under the address, so forgetting has two places
        // to clear.
        fixture.base.store.store(QStringLiteral("AA:00:00:00:00:01"), QStringLiteral("right"));
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        QVERIFY(!detail.lastLoginLine().isEmpty());

        // The helper returns the buttons as they were before the press, hence Forget is still in
        // the expected list.
        QCOMPARE(fixture.sheet(detail, localizedString("ForgetButtonKey")), sheetWith(true));
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac from known_list")),
                 QList<QVariantList>{QVariantList({"aa:00:00:00:00:01"})});
        QVERIFY(!fixture.base.store.read(QStringLiteral("AA:00:00:00:00:01")));
        // The sheet and the line follow at once.
        QCOMPARE(fixture.sheet(detail), sheetWith(false));
        QVERIFY(detail.lastLoginLine().isEmpty());
    }

    void theListAndTheScreenFollowAForgetOrAnIgnoreAtOnce_data()
    {
        QTest::addColumn<QString>("buttonKey");
        // The depth of the navigation stack after the press: 2 is the list with the detail screen
        // on it, 1 the list alone.
        QTest::addColumn<int>("depth");
        // Empty when the network is no longer listed.
        QTest::addColumn<QString>("listIcon");
        // Forget keeps the screen open and turns the icon into a plain lock. Ignore closes the
        // screen and removes the row.
        QTest::newRow("forget") << "ForgetButtonKey" << 2 << "lock.png";
        QTest::newRow("ignore") << "IgnoreButtonKey" << 1 << QString();
    }

    void theListAndTheScreenFollowAForgetOrAnIgnoreAtOnce()
    {
        QFETCH(QString, buttonKey);
        QFETCH(int, depth);
        QFETCH(QString, listIcon);
        const QString mac = QStringLiteral("AA:00:00:00:00:01");
        Fixture fixture;
        fixture.knowHome(QStringLiteral("right"));
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        QCOMPARE(detail.fields().securityStatusIcon, QStringLiteral("loc_known.png"));
        QCOMPARE(fixture.listIcon(mac), QStringLiteral("loc_known.png"));
        // Counted before the press, so the test does not depend on how many networks the default
        // world has.
        const int rowsBefore = fixture.root().listView()->model()->rowCount();

        fixture.sheet(detail, localizedString(buttonKey.toLatin1().constData()));
        // From the latest scan: the driver is not asked again.
        QVERIFY(fixture.base.delegate.networkService().isIdle());
        QCOMPARE(fixture.stack().depth(), depth);
        QCOMPARE(fixture.listIcon(mac), listIcon);
        // One row fewer after an ignore, the same number after a forget.
        QCOMPARE(fixture.root().listView()->model()->rowCount(), rowsBefore - (listIcon.isEmpty() ? 1 : 0));
        // With the screen still up, its icon has to agree with the list's and its sheet must no
        // longer offer Forget.
        if (depth == 2) {
            QCOMPARE(detail.fields().securityStatusIcon, listIcon);
            QCOMPARE(fixture.sheet(detail), sheetWith(false));
        }
    }

    void anIgnoreKeepsOneRowDatedByTheLatest()
    {
        Fixture fixture;
        fixture.knowHome(QStringLiteral("right"));
        fixture.launch();
        // Starts after the launch, so lines logged during start-up do not enter the count below.
        LogCapture log;
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        // Ignored meanwhile from the command line, which leaves the screen as it is.
        fixture.base.database.exec(
            QStringLiteral("insert into ignore_list(mac,ssid,security,ignore_date) "
                           "values('AA:00:00:00:00:01','Home','WPA2','2026-01-01 11:00:00')"));
        // Moves the clock on by 90 seconds, so a date taken when the screen opened would differ
        // from the time of the press.
        fixture.base.runLoop.advance(90);
        fixture.sheet(detail, localizedString("IgnoreButtonKey"));
        // The ignore has closed the screen, and leaving it forgets the phrase.
        QVERIFY(!detail.PasswordVal());

        const QString latest = fixture.base.runLoop.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // One row is left, with the new date in place of the one from 11:00. The password column
        // stays null, so ignoring does not copy the phrase.
        QCOMPARE(
            fixture.base.database.rows(
                QStringLiteral("select mac, ssid, security, password, ignore_date from ignore_list")),
            QList<QVariantList>{QVariantList({"AA:00:00:00:00:01", "Home", "WPA2", QVariant(), latest})});
        QCOMPARE(log.lines().filter(QStringLiteral("Insert statement pass")).size(), 1);
        // Ignoring is not forgetting: the network keeps its row in the known list.
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac from known_list")).size(), 1);

        // The screen has closed, and the list leaves it out from now on.
        QCOMPARE(fixture.stack().depth(), 1);
        QCOMPARE(fixture.row(QStringLiteral("Home")), -1);
        // A fresh scan still contains Home, so its absence afterwards comes from the ignore list
        // being applied again.
        fixture.root().reloadTableDataByButton();
        fixture.base.settle();
        QVERIFY(!fixture.root().refreshUnderWay());
        QCOMPARE(fixture.row(QStringLiteral("Cafe")), 0);
        QCOMPARE(fixture.row(QStringLiteral("Home")), -1);
    }

    void withoutItsDatabaseTheScreenChangesNothing()
    {
        Fixture fixture;
        fixture.knowHome(QStringLiteral("right"));
        fixture.launch();
        // Removed after the launch: the list is already filled, so Home can still be opened, but
        // the lookup and the insert have no database to work on.
        QVERIFY(QFile::remove(fixture.base.database.path()));
        LogCapture log;
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        QVERIFY(detail.lastLoginLine().isEmpty());
        // With no row to find, the network counts as unknown and Forget is missing from the sheet.
        QCOMPARE(fixture.sheet(detail, localizedString("IgnoreButtonKey")), sheetWith(false));
        QVERIFY(log.lines().filter(QStringLiteral("Insert statement pass")).isEmpty());
        // Neither the lookup nor the ignore may create a new, empty database in place of the
        // missing one.
        QVERIFY(!QFile::exists(fixture.base.database.path()));
        // Nothing was ignored: the network stays listed and its screen stays up.
        QCOMPARE(fixture.stack().depth(), 2);
        QVERIFY(fixture.row(QStringLiteral("Home")) >= 0);
    }

    void enterConnectsAndEscapeGoesBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        // False sends the key to the screen widget itself; true sends it to the window, where
        // focus decides who gets it.
        QTest::addColumn<bool>("throughWindow");
        // Empty when no alert follows.
        QTest::addColumn<QString>("alertTitle");
        QTest::addColumn<int>("depth");
        const QString prompt = localizedString("PasswordEntryRequestMsgKey");
        // For a secured network the key leads to the prompt, for an open one straight to the
        // progress alert, and in both cases the screen stays at depth 2.
        QTest::newRow("Return, secured") << int(Qt::Key_Return) << "Home" << false << prompt << 2;
        QTest::newRow("Enter, open") << int(Qt::Key_Enter) << "Cafe" << false << progressTitle("Cafe") << 2;
        // As a real key press arrives: at the Connect button, which has the keyboard.
        QTest::newRow("Return through the window")
            << int(Qt::Key_Return) << "Cafe" << true << progressTitle("Cafe") << 2;
        // Escape raises no alert and pops the screen, which leaves the list at depth 1.
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "Home" << false << QString() << 1;
        QTest::newRow("Escape through the window") << int(Qt::Key_Escape) << "Home" << true << QString() << 1;
    }

    void enterConnectsAndEscapeGoesBack()
    {
        QFETCH(int, key);
        QFETCH(QString, name);
        QFETCH(bool, throughWindow);
        QFETCH(QString, alertTitle);
        QFETCH(int, depth);
        Fixture fixture;
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(name);
        QCOMPARE(fixture.stack().depth(), 2);
        if (throughWindow) {
            QApplication::setActiveWindow(fixture.window.get());
            // Focus is meaningful in an active window only, so activation has to be complete
            // before the focus widget is compared.
            QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
            QCOMPARE(QApplication::focusWidget(), &connectButton(detail));
            // Sent to the native window handle, so Qt delivers it to whichever widget has the
            // focus, as it does with a real keyboard.
            QTest::keyClick(fixture.window->windowHandle(), Qt::Key(key));
        } else {
            QTest::keyClick(&detail, Qt::Key(key));
        }
        QCOMPARE(fixture.stack().depth(), depth);
        // Counted before settle(), when a join can have shown its progress alert but not its
        // outcome.
        QCOMPARE(fixture.base.alerts.alerts.size(), alertTitle.isEmpty() ? 0 : 1);
        if (!alertTitle.isEmpty())
            QCOMPARE(fixture.lastAlert()->request.title, alertTitle);
        fixture.base.settle();
        // Only the open network joins from the key alone; the secured one waits for its prompt.
        QCOMPARE(fixture.joined().value(QLatin1String("BSSID")).toString(),
                 name == u"Cafe" ? QStringLiteral("aa:00:00:00:00:02") : QString());
    }

    void aDriverThatDoesNotAnswerIsToldAndTheWindowGoesOn()
    {
        // Longer than the window waits for this driver.
        Fixture fixture({Fixture::home(), Fixture::cafe(5.0)}, std::chrono::milliseconds(300));
        // The driver limit is 300 ms and the join takes five seconds, so the limit runs out long
        // before the driver would answer.
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Cafe"));
        QTest::mouseClick(&connectButton(detail), Qt::LeftButton);
        const auto progress = fixture.lastAlert();
        // The limit is measured in real time, so the test waits for the second alert, the first
        // being the progress alert.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.base.alerts.alerts.size() == 2, 5'000);
        const AlertRequest &told = fixture.lastAlert()->request;
        QCOMPARE(told.title, localizedString("connectionStatusTitleMsgKey"));
        // Compared by its beginning, which leaves room for further text after the localized
        // sentence.
        QVERIFY2(told.message.startsWith(localizedString("driverNotAnsweringMsgKey")),
                 qPrintable(told.message));
        QCOMPARE(told.buttons, QStringList{localizedString("OkButtonKey")});
        QVERIFY(!progress->visible);
        // The screen has given up on the join even though the driver may not have returned yet.
        QVERIFY(!detail.connection().inProgress());
        fixture.answer(fixture.lastAlert(), 0);

        // Told to stop, the driver is free for the next operation; nothing of the join was kept.
        fixture.base.settle();
        QVERIFY(fixture.base.database.rows(QStringLiteral("select * from known_list")).isEmpty());
        QVERIFY(!fixture.base.delegate.connectionState().mac());
        // Still two: the driver's late answer to the abandoned join is not reported.
        QCOMPARE(fixture.base.alerts.alerts.size(), 2);
        QTest::keyClick(&detail, Qt::Key_Escape);
        QCOMPARE(fixture.stack().depth(), 1);
        // Cafe now joins without a delay, inside the 300 ms limit, so the same driver can show
        // that it works again.
        fixture.base.setWorld({Fixture::home(), Fixture::cafe()});
        // The list is scanned again through the driver that failed to answer, which would not
        // finish if it were still blocked.
        fixture.root().reloadTableDataByButton();
        fixture.base.settle();
        QVERIFY(!fixture.root().refreshUnderWay());
        QTest::mouseClick(&connectButton(fixture.open(QStringLiteral("Cafe"))), Qt::LeftButton);
        fixture.base.settle();
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("connectSuccessMsgKey"));
        QVERIFY(saysConnected(detail));
    }

    // Walks from list to detail to sheet and back with keys alone, sending them through the window
    // so that a wrong focus at one stage breaks the next.
    void theKeyboardReachesTheScreenAndItsSheet()
    {
        Fixture fixture;
        fixture.launch();
        QApplication::setActiveWindow(fixture.window.get());
        QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));
        // The list has the keyboard from the start.
        QListView &list = *fixture.root().listView();
        QCOMPARE(QApplication::focusWidget(), &list);
        // Down gives the list a current row, which Return then opens; without one there would be
        // nothing to open.
        QTest::keyClick(fixture.window->windowHandle(), Qt::Key_Down);
        QVERIFY(list.currentIndex().isValid());
        QTest::keyClick(fixture.window->windowHandle(), Qt::Key_Return);
        QCOMPARE(fixture.root().navigationStack()->depth(), 2);
        // Through the window, as a real key press arrives.
        QTest::keyClick(fixture.window->windowHandle(), Qt::Key_Menu);
        QCOMPARE(fixture.base.alerts.alerts.size(), 1);
        QCOMPARE(fixture.lastAlert()->request.style, AlertRequest::Style::ActionSheet);
        // The last button is Cancel, so the sheet closes without changing the network, and
        // Alt+Left can then leave the screen.
        fixture.answer(fixture.lastAlert(), int(fixture.lastAlert()->request.buttons.size()) - 1);
        QTest::keyClick(fixture.window->windowHandle(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(fixture.root().navigationStack()->depth(), 1);
    }

    static QPushButton &shareButton(SingleNetworkViewController &detail)
    {
        return *detail.findChild<QPushButton *>(QStringLiteral("ShareButton"));
    }

    void shareIsOfferedForASavedPassPhraseThatJoins_data()
    {
        QTest::addColumn<QString>("known"); // SQL for the known row of Home's MAC; empty: none
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<bool>("offered");
        const QString row = QStringLiteral("insert into known_list(mac,ssid,security,password) values"
                                           "('AA:00:00:00:00:01','%1','%2','')");
        QTest::newRow("known with a pass phrase") << row.arg("Home", "WPA2") << "right" << true;
        QTest::newRow("known without one") << row.arg("Home", "WPA2") << "" << false;
        QTest::newRow("not known") << ""
                                   << "right" << false;
        QTest::newRow("another name under a copied MAC") << row.arg("Home2", "WPA2") << "right" << false;
        QTest::newRow("saved under a weaker security") << row.arg("Home", "WEP") << "right" << false;
    }

    void shareIsOfferedForASavedPassPhraseThatJoins()
    {
        QFETCH(QString, known);
        QFETCH(QString, passphrase);
        QFETCH(bool, offered);
        Fixture fixture;
        if (!known.isEmpty())
            fixture.base.database.exec(known);
        if (!passphrase.isEmpty())
            fixture.base.store.store(QStringLiteral("AA:00:00:00:00:01"), passphrase);
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        QCOMPARE(detail.canShare(), offered);
        QCOMPARE(shareButton(detail).isVisibleTo(&detail), offered);
        // An open network needs no code: its name is all a phone asks for.
        fixture.back();
        QVERIFY(!fixture.open(QStringLiteral("Cafe")).canShare());
        if (!offered)
            return;
        // Forgotten, it has nothing to share.
        fixture.back();
        SingleNetworkViewController &again = fixture.open(QStringLiteral("Home"));
        fixture.sheet(again, localizedString("ForgetButtonKey"));
        QVERIFY(!again.canShare());
        QVERIFY(!shareButton(again).isVisibleTo(&again));
    }

    void shareAsksThenShowsTheCodeReadAwayFromTheWindow()
    {
        Fixture fixture(
            {worldNetwork(QStringLiteral("Flat;3, \"A:B\"\\"), QStringLiteral("aa:00:00:00:00:01"), -40,
                          QStringLiteral("WPA2"), withPassphrase(QStringLiteral("p;a:ss\\")))});
        fixture.base.delegate.addToKnownList(QStringLiteral("AA:00:00:00:00:01"),
                                             QStringLiteral("Flat;3, \"A:B\"\\"), QStringLiteral("WPA2"),
                                             QStringLiteral("p;a:ss\\"));
        ApplicationLook::apply();
        fixture.launch();
        fixture.window->resize(360, 640);
        SingleNetworkViewController &detail = fixture.open(QString(), QStringLiteral("AA:00:00:00:00:01"));
        QVERIFY(detail.canShare());

        // The sheet asks first and starts on Cancel; cancelled, nothing is read or shown.
        QTest::mouseClick(&shareButton(detail), Qt::LeftButton);
        const auto sheet = fixture.lastAlert();
        QCOMPARE(sheet->request.style, AlertRequest::Style::ActionSheet);
        QCOMPARE(sheet->request.title, localizedString("shareConfirmTitleKey"));
        QCOMPARE(sheet->request.buttons,
                 QStringList({localizedString("shareShowButtonKey"), localizedString("CancelButtonKey")}));
        QCOMPARE(sheet->request.cancelButton, 1);
        QVERIFY(!sheet->request.message.contains(u"p;a:ss"));
        const qsizetype reads = fixture.base.store.readThreads().size();
        fixture.answer(sheet, 1);
        QTest::qWait(50);
        QCOMPARE(fixture.base.store.readThreads().size(), reads);
        QCOMPARE(fixture.stack().top(), &detail);

        // A keyring that takes its time to unlock holds neither the window nor the screen.
        fixture.base.store.holdReads();
        detail.confirmShare();
        fixture.answer(fixture.lastAlert(), 0);
        Heartbeat heartbeat;
        QTest::qWait(300);
        QVERIFY2(heartbeat.longestGap() < 150, qPrintable(QString::number(heartbeat.longestGap())));
        QCOMPARE(fixture.stack().top(), &detail);
        QVERIFY(!shareButton(detail).isEnabled());
        fixture.base.store.releaseReads();
        QTRY_VERIFY(fixture.stack().top() != &detail);
        QVERIFY(fixture.base.store.readThreads().last() != QThread::currentThread());

        auto *shared = qobject_cast<ShareNetworkViewController *>(fixture.stack().top());
        QVERIFY(shared);
        const QString text =
            QStringLiteral("WIFI:T:WPA;S:Flat\\;3\\, \\\"A\\:B\\\"\\\\;P:p\\;a\\:ss\\\\;H:false;;");
        QCOMPARE(shared->share().text, text);
        QCOMPARE(shared->findChild<QLabel *>(QStringLiteral("lablPassphrase"))->text(),
                 QStringLiteral("p;a:ss\\"));
        QCOMPARE(shared->findChild<QLabel *>(QStringLiteral("lablNetworkName"))->text(),
                 QStringLiteral("Flat;3, \"A:B\"\\"));
        QTest::qWait(50);

        // What is drawn is what a reader takes: sharp, black on white, whatever the window's width.
        auto *view = shared->findChild<QrCodeView *>();
        for (const int width : {360, 1280}) {
            fixture.window->resize(width, 800);
            QTest::qWait(50);
            const QImage drawn = view->grab().toImage();
            QVERIFY(view->width() >= 260);
            int other = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    other += drawn.pixel(x, y) != qRgb(0, 0, 0) && drawn.pixel(x, y) != qRgb(255, 255, 255);
            QCOMPARE(other, 0);
            if (QrReader::isAvailable()) {
                QTemporaryDir directory;
                const QString path = directory.filePath(QStringLiteral("screen.png"));
                QVERIFY(drawn.save(path));
                QCOMPARE(QrReader::decoded(path), text);
            }
            // A phone's width puts the words under the code, a desktop's beside it.
            const QLabel *passphrase = shared->findChild<QLabel *>(QStringLiteral("lablPassphrase"));
            const QRect code(view->mapTo(shared, QPoint()), view->size());
            const QRect words(passphrase->mapTo(shared, QPoint()), passphrase->size());
            QVERIFY(width < 640 ? words.top() >= code.bottom() : words.left() >= code.right());
            QVERIFY(passphrase->width() >= passphrase->fontMetrics().horizontalAdvance(passphrase->text()));
        }

        // Gone with the screen: the pass phrase is not kept once the code has been seen.
        const QPointer<ShareNetworkViewController> gone(shared);
        QTest::keyClick(fixture.window->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!gone);
        QCOMPARE(fixture.stack().top(), &detail);
        QVERIFY(shareButton(detail).isEnabled());
    }

    void aPassPhraseGoneSinceTheDisplayIsSaid()
    {
        Fixture fixture;
        fixture.knowHome(QStringLiteral("right"));
        fixture.launch();
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        QVERIFY(detail.canShare());
        // Another program, or another Zorvi, took it out of the keyring meanwhile.
        fixture.base.store.remove(QStringLiteral("AA:00:00:00:00:01"));
        const qsizetype alerts = fixture.base.alerts.alerts.size();
        detail.confirmShare();
        fixture.answer(fixture.lastAlert(), 0);
        QTRY_COMPARE(fixture.base.alerts.alerts.size(), alerts + 2);
        QCOMPARE(fixture.stack().top(), &detail);
        QCOMPARE(fixture.lastAlert()->request.title, localizedString("shareFailedTitleKey"));
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("shareNoPassphraseMsgKey"));
    }

    // Makes pictures for people to look at and is skipped unless the variable names a directory,
    // which has to exist for the saves to work.
    void screenshots()
    {
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (directory.isEmpty())
            QSKIP("set ZORVI_SCREENSHOT_DIR to keep pictures of the detail screen");
        Fixture fixture;
        fixture.knowHome(QStringLiteral("right"));
        // Applied before the window is built, so that its widgets get the styled look from the
        // start.
        ApplicationLook::apply();
        fixture.launch();
        fixture.window->resize(380, 640);
        QtAlertPresenter presenter;
        presenter.setWindow(fixture.window.get());
        // The recorder keeps noting alerts and now also passes them to a real presenter, so there
        // are dialogs on screen to photograph.
        fixture.base.alerts.display = &presenter;
        SingleNetworkViewController &detail = fixture.open(QStringLiteral("Home"));
        // Gives the event loop 50 ms to lay out and paint before the picture is taken.
        QTest::qWait(50);
        QVERIFY(fixture.window->grab().save(directory + QStringLiteral("/detail-known.png")));

        // Grabbing the window leaves out a dialog, which is a window of its own, so its picture is
        // painted on top. With the window at (100, 100) and the alert at (130, 300), it goes to
        // (30, 200).
        const auto grabWithAlert = [&](const QString &name) {
            QTest::qWait(50);
            QWidget *alert = QApplication::activeModalWidget();
            QVERIFY(alert);
            QPixmap picture = fixture.window->grab();
            QPainter painter(&picture);
            painter.drawPixmap(alert->mapToGlobal(QPoint()) - fixture.window->mapToGlobal(QPoint()),
                               alert->grab());
            // Painting has to be finished before the pixmap is saved.
            painter.end();
            QVERIFY(picture.save(directory + name));
        };
        detail.inputPWD();
        grabWithAlert(QStringLiteral("/detail-prompt.png"));
        fixture.answer(fixture.lastAlert(), 0);
        detail.showDialogActionButtons();
        grabWithAlert(QStringLiteral("/detail-sheet.png"));
        fixture.answer(fixture.lastAlert(), int(fixture.lastAlert()->request.buttons.size()) - 1);

        fixture.prompt(detail, QStringLiteral("right"));
        fixture.base.settle();
        QCOMPARE(fixture.lastAlert()->request.message, localizedString("connectSuccessMsgKey"));
        fixture.answer(fixture.lastAlert(), 0);
        QVERIFY(saysConnected(detail));
        QTest::qWait(50);
        QVERIFY(fixture.window->grab().save(directory + QStringLiteral("/detail-connected.png")));
        // The presenter is a local that is about to be destroyed, so the recorder must not keep
        // pointing to it.
        fixture.base.alerts.display = nullptr;
        // The style sheet belongs to the application and would otherwise outlast this test.
        qApp->setStyleSheet(QString());
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestSingleNetworkViewController)
#include "test_single_network_view_controller.moc"
