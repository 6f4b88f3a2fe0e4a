/*
 * Drives a launched main window with key events alone and checks after each step where the focus
 * is, how deep the navigation stack is, which alert came up and what the database holds. A test
 * that works the app builds its own Fixture, which supplies a simulated set of networks, one known
 * network and an active window, then sends keys to the window and lets Qt pass them to whatever
 * has the focus. Alerts raised inside the app are recorded by the fixture and answered in code;
 * the two tests about dialogs use a real presenter. The window must be active first, since the
 * application's focus widget is looked up there.
 */
#include "App/MainWindow.h"
#include "Classes/NetworkListModel.h"
#include "Classes/RootViewController.h"
#include "Classes/SetupViewController.h"
#include "Classes/SingleNetworkViewController.h"
#include "Gui/AlertDialog.h"
#include "Gui/ApplicationLook.h"
#include "Gui/GroupedTableView.h"
#include "Gui/NavigationStack.h"
#include "Gui/QtAlertPresenter.h"
#include "Gui/ToggleSwitch.h"
#include "Gui/ValueSlider.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"
#include "support/LaunchedWindow.h"
#include "support/WorldNetwork.h"

#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// Each screen's main task done with the keys alone, sent to the window as a keyboard sends
// them: the keyboard lands where a person looks, and comes back where it was.
class TestKeyboardOnly : public QObject
{
    Q_OBJECT

private:
    // Holds one running app for one test. Tests build it as a local, so changes to the list, the
    // settings or the known networks don't carry over to the next test.
    struct Fixture
    {
        Fixture()
        {
            // The addresses go in here in lower case, while the list hands them out in upper case,
            // which is the form the tests compare with. Home is the one network with a pass-phrase
            // to join by, and the one entered in the known list below.
            base.setWorld({worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -40,
                                        QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right"))),
                           worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -50,
                                        QStringLiteral("OPEN")),
                           worldNetwork(QStringLiteral("Attic"), QStringLiteral("aa:00:00:00:00:03"), -60,
                                        QStringLiteral("WPA2"))});
            base.delegate.addToKnownList(QStringLiteral("AA:00:00:00:00:01"), QStringLiteral("Home"),
                                         QStringLiteral("WPA2"), QStringLiteral("right"));
            // The networks and the known entry are in place before the window exists, so the
            // launch already works with them.
            window = launchedWindow(base);
            QApplication::setActiveWindow(window.get());
            // QApplication::focusWidget() is null while no window of the application is active, so
            // without this wait the first focus check could run too early.
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
        }

        // The key goes to the native window and not to a chosen widget, so Qt's own focus
        // handling, shortcuts and default buttons decide who gets it. Sending it to a widget would
        // pass even if the focus were elsewhere.
        void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        {
            QTest::keyClick(window->windowHandle(), key, modifiers);
        }
        // Tab until the keyboard is on a widget that passes the test; false after a full round.
        bool tabTo(const std::function<bool(QWidget *)> &wanted)
        {
            // The current widget is tested before the first Tab, so a focus that is already right
            // costs no key press. Forty stops are looked at, and the limit keeps a widget that is
            // never reached from looping for ever.
            for (int presses = 0; presses < 40; ++presses) {
                if (QApplication::focusWidget() && wanted(QApplication::focusWidget()))
                    return true;
                press(Qt::Key_Tab);
            }
            return false;
        }
        bool tabToNamed(const QString &name)
        {
            // Accessible names are the localized texts, so callers pass the result of
            // localizedString() and not the key itself.
            return tabTo([&](QWidget *widget) { return widget->accessibleName() == name; });
        }
        QString focusedMac() const
        {
            // With no current row the index is invalid and this gives an empty string, which is
            // why a test checks for emptiness before it relies on the address.
            return root().listView()->currentIndex().data(NetworkListModel::MacRole).toString();
        }
        RootViewController &root() const { return *window->rootViewController(); }
        NavigationStack &setupStack() { return *window->setupViewController()->navigationStack(); }
        QString lastAlertTitle() const
        {
            // Gives an empty string as long as no alert has been raised, so a comparison with an
            // expected title fails cleanly and does not read from an empty list.
            return base.alerts.alerts.isEmpty() ? QString() : base.alerts.alerts.last()->request.title;
        }
        // Answers the latest alert with the button of that text, as Enter on it would.
        void answer(const char *buttonKey)
        {
            // Needs at least one recorded alert, since last() must not be called on an empty list.
            // The button is found by its localized text; a text the alert doesn't have would give
            // index -1.
            const auto alert = base.alerts.alerts.last();
            base.alerts.answer(alert, int(alert->request.buttons.indexOf(localizedString(buttonKey))));
            // Gives the fixture's run loop a turn without moving its time forward, then delivers
            // the queued Qt events, so that what the answer set off can take effect before the
            // next key.
            base.runLoop.advance(0);
            QApplication::processEvents();
        }

        // Declared before the window so that it is destroyed after it: members go in reverse
        // order, and the window was launched on this fixture.
        DelegateFixture base;
        std::unique_ptr<MainWindow> window;
    };

private slots:
    // QTest runs this once before the first test, so every window is built with the application's
    // look already applied.
    void initTestCase() { ApplicationLook::apply(); }

    // Down to a network, its menu with the Menu key, open it with Enter, back with Escape:
    // the keyboard is on the row it left, and a scan keeps it there.
    void theListOpensANetworkAndComesBackToIt()
    {
        Fixture fixture;
        QListView &list = *fixture.root().listView();
        // No key has been sent yet: the list must have the focus from the launch on.
        QCOMPARE(QApplication::focusWidget(), &list);
        fixture.press(Qt::Key_Down);
        fixture.press(Qt::Key_Down);
        // The address is remembered, not the row number, because the later scan moves the networks
        // to other rows.
        const QString chosen = fixture.focusedMac();
        QVERIFY(!chosen.isEmpty());

        fixture.press(Qt::Key_Menu);
        QMenu *menu = fixture.root().rowMenu();
        QVERIFY(menu);
        // Waited for, because the popup may become the active one only after the event loop has
        // run.
        QTRY_COMPARE(QApplication::activePopupWidget(), menu);
        QCOMPARE(menu->actions().first()->text(), localizedString("ConnectionButtonKey"));
        // Still one screen deep: the Menu key must show the menu without opening the network as
        // well.
        QCOMPARE(fixture.root().navigationStack()->depth(), 1);
        // Escape closes it, and the keyboard is on the row again.
        QTest::keyClick(menu, Qt::Key_Escape);
        // Polled, as the menu may be cleared away only in a later turn of the event loop. From
        // here on keys can go to the main window again.
        QTRY_VERIFY(!fixture.root().rowMenu());
        QCOMPARE(QApplication::focusWidget(), &list);
        QCOMPARE(fixture.focusedMac(), chosen);

        fixture.press(Qt::Key_Return);
        QCOMPARE(fixture.root().navigationStack()->depth(), 2);
        SingleNetworkViewController &detail = *fixture.root().fruitView();
        // The opened screen must show the very network the focus was on, not just any network.
        QCOMPARE(detail.fields().mac, chosen);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ConnectButton"));
        // Neither the menu nor opening the network showed an alert or joined anything.
        QVERIFY(fixture.base.alerts.alerts.isEmpty());

        fixture.press(Qt::Key_Escape);
        QCOMPARE(fixture.root().navigationStack()->depth(), 1);
        QCOMPARE(QApplication::focusWidget(), &list);
        // Having the focus back on the list is not enough; the current row inside it must be the
        // old one too.
        QCOMPARE(fixture.focusedMac(), chosen);

        // A scan in which the networks change places keeps the keyboard on the same network.
        fixture.base.setWorld({worldNetwork(QStringLiteral("New"), QStringLiteral("aa:00:00:00:00:09"), -30,
                                            QStringLiteral("OPEN")),
                               worldNetwork(QStringLiteral("Attic"), QStringLiteral("aa:00:00:00:00:03"), -35,
                                            QStringLiteral("WPA2")),
                               worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -50,
                                            QStringLiteral("OPEN"))});
        // F5 asks for the scan and settle() lets it finish. Home is gone from the new set, New is
        // the strongest, and Attic has risen from -60 to -35, past Cafe at -50. A focus kept by
        // row number would now be on a different network, so the address is compared.
        fixture.press(Qt::Key_F5);
        fixture.base.settle();
        QCOMPARE(fixture.root().WiFiList().size(), 3);
        QCOMPARE(QApplication::focusWidget(), &list);
        QCOMPARE(fixture.focusedMac(), chosen);
    }

    // On a network's screen, Tab reaches every button of it and of the header, and Enter
    // presses the one the keyboard is on.
    void theDetailScreenAnswersEnterOnEachButton()
    {
        Fixture fixture;
        fixture.press(Qt::Key_Home);
        // The first row is Home, the secured network, which the pass-phrase prompt further down
        // depends on.
        QCOMPARE(fixture.focusedMac(), QStringLiteral("AA:00:00:00:00:01"));
        fixture.press(Qt::Key_Return);
        QCOMPARE(fixture.root().navigationStack()->depth(), 2);

        // Connect, the default button: the pass-phrase prompt of the secured network.
        fixture.press(Qt::Key_Return);
        // The screen opens with the focus on Connect, so the Enter just sent needed no Tab before
        // it.
        QCOMPARE(fixture.lastAlertTitle(), localizedString("PasswordEntryRequestMsgKey"));
        fixture.answer("CancelButtonKey");

        // After Cancel the keyboard must still be usable on the detail screen, or Tab would not
        // get to the header button from here.
        QVERIFY(fixture.tabToNamed(localizedString("manageNetworkKey")));
        fixture.press(Qt::Key_Return);
        QCOMPARE(fixture.lastAlertTitle(), localizedString("manageNetworkTitleKey"));
        fixture.answer("CancelButtonKey");
        // The Menu key on a header button opens the screen's menu too.
        fixture.press(Qt::Key_Menu);
        // Counted and not compared by title, because the alert before it had the same title. The
        // three are the pass-phrase prompt, the sheet opened with Enter and the one opened with
        // the Menu key.
        QCOMPARE(fixture.base.alerts.alerts.size(), 3);
        fixture.answer("CancelButtonKey");

        QVERIFY(fixture.tabToNamed(localizedString("backButtonKey")));
        // The count is taken before Enter so that the check after it shows Enter pressed Back
        // alone. Had the default Connect button answered as well, the prompt would have made it 4
        // instead of 3.
        const qsizetype alerts = fixture.base.alerts.alerts.size();
        fixture.press(Qt::Key_Return);
        QCOMPARE(fixture.root().navigationStack()->depth(), 1);
        QCOMPARE(fixture.base.alerts.alerts.size(), alerts);
    }

    // Setup: a switch with Space, a slider with the arrows, an option list with the arrows and
    // Space, a group's help with Enter, each written and each time back where one was.
    void setupIsWorkedByKeys()
    {
        Fixture fixture;
        // Ctrl+Tab changes the page of the tab widget, while plain Tab moves between the controls
        // of one page.
        fixture.press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(fixture.window->tabs()->currentIndex(), 1);
        SetupViewController &setup = *fixture.window->setupViewController();
        // Ctrl+Tab from the list takes the keyboard to the first setting.
        QCOMPARE(QApplication::focusWidget(), setup.autoScanSwitch());
        // The expected value is worked out from the state found, so the test does not depend on
        // the default: a switch that was on must be stored as 0, one that was off as 1.
        const bool wasOn = setup.autoScanSwitch()->isChecked();
        fixture.press(Qt::Key_Space);
        // The table is read directly, which shows that the key press was stored and did not only
        // change the look of the switch.
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select auto_scan_flg from setup_tab")),
                 QList<QVariantList>{QVariantList{wasOn ? 0 : 1}});

        fixture.press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), setup.scanRepeatTimeSlider()->slider());
        // One arrow press must add exactly 1.0 to the stored time, so the slider has to start at
        // least one step below its maximum.
        const double before = setup.scanRepeatTimeSlider()->value();
        fixture.press(Qt::Key_Right);
        // QList::value() returns a default for an index out of range, so a table without a row
        // reads as 0 and fails the comparison instead of stopping the program.
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select auto_scan_repeat_time from setup_tab"))
                     .value(0)
                     .value(0)
                     .toDouble(),
                 before + 1.0);

        // The sound row, then its options: the keyboard is on the one chosen, the arrows move.
        const QString soundLabel = localizedString("AutoConnectSoundKey");
        // Only the start of the name is matched, so whatever follows the label is left open. The
        // same match must still find the row after another option has been chosen.
        QVERIFY(
            fixture.tabTo([&](QWidget *widget) { return widget->accessibleName().startsWith(soundLabel); }));
        fixture.press(Qt::Key_Return);
        QCOMPARE(fixture.setupStack().depth(), 2);
        // The stored number serves directly as the row of the option in section 0 of the list.
        const int chosen =
            fixture.base.database.rows(QStringLiteral("select auto_connect_sound from setup_tab"))
                .value(0)
                .value(0)
                .toInt();
        // This table belongs to the screen on top of the stack, so the pointer is used only until
        // Escape leaves that screen.
        auto *options = fixture.setupStack().top()->findChild<GroupedTableView *>();
        QCOMPARE(QApplication::focusWidget(), options->rowWidget(0, chosen));
        // The first option has none above it, so the test goes down from there and up from any
        // other: from 0 to 1, but from 3 to 2. Either way the neighbour exists as long as there
        // are two options.
        fixture.press(chosen == 0 ? Qt::Key_Down : Qt::Key_Up);
        const int next = chosen == 0 ? 1 : chosen - 1;
        QCOMPARE(QApplication::focusWidget(), options->rowWidget(0, next));
        fixture.press(Qt::Key_Space);
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select auto_connect_sound from setup_tab")),
                 QList<QVariantList>{QVariantList{next}});
        // Choosing with Space neither leaves the screen nor moves the focus; it takes Escape to go
        // back.
        QCOMPARE(QApplication::focusWidget(), options->rowWidget(0, next));
        fixture.press(Qt::Key_Escape);
        QCOMPARE(fixture.setupStack().depth(), 1);
        QVERIFY(QApplication::focusWidget()->accessibleName().startsWith(soundLabel));

        // A group's help, opened with Enter on its button and left with Escape.
        QVERIFY(fixture.tabTo([](QWidget *widget) { return widget->objectName() == u"HelpButton"; }));
        // The help buttons are found by a shared object name, so the accessible name is kept to
        // tell whether the focus returns to this one and not to another group's.
        const QString help = QApplication::focusWidget()->accessibleName();
        fixture.press(Qt::Key_Return);
        QCOMPARE(fixture.setupStack().depth(), 2);
        fixture.press(Qt::Key_Escape);
        QCOMPARE(fixture.setupStack().depth(), 1);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), help);
        // Focus alone would also be true of a button scrolled out of sight; a visible region with
        // some height means that part of it really shows.
        QVERIFY(QApplication::focusWidget()->visibleRegion().boundingRect().height() > 0);
    }

    // The known list: Delete asks first, Cancel keeps the entry, the second time it goes.
    void theKnownListDeletesByKeysAfterAsking()
    {
        Fixture fixture;
        fixture.press(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(fixture.tabTo(
            [](QWidget *widget) { return widget->accessibleName() == localizedString("KnownListKey"); }));
        fixture.press(Qt::Key_Return);
        QCOMPARE(fixture.setupStack().depth(), 2);
        // Opening the list puts the focus on its first entry at once, the one the fixture added,
        // so Delete needs no arrow key before it.
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Home, WPA2"));

        fixture.press(Qt::Key_Delete);
        QCOMPARE(fixture.lastAlertTitle(), localizedString("deleteEntryTitleKey"));
        fixture.answer("CancelButtonKey");
        // The entry is still in the table after Cancel, so the Delete key by itself removes
        // nothing.
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select count(*) from known_list")),
                 QList<QVariantList>{QVariantList{1}});

        // No key comes between Cancel and this one: the focus must have stayed on the entry for
        // Delete to ask again.
        fixture.press(Qt::Key_Delete);
        fixture.answer("DeleteButtonKey");
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select count(*) from known_list")),
                 QList<QVariantList>{QVariantList{0}});
        // The list is empty now and the row that had the focus is gone, yet Escape must still
        // reach the screen and close it.
        fixture.press(Qt::Key_Escape);
        QCOMPARE(fixture.setupStack().depth(), 1);
    }

    // Tab goes round every screen stopping only where a screen reader has something to say.
    void everyTabStopIsNamed_data()
    {
        // The tab column is the page index in the window's tab widget. The detail screen shares
        // page 0 with the list, so a second column says whether to open a network first.
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("detail");
        QTest::newRow("list") << 0 << false;
        QTest::newRow("detail") << 0 << true;
        QTest::newRow("setup") << 1 << false;
        QTest::newRow("legend") << 2 << false;
        QTest::newRow("about") << 3 << false;
    }

    void everyTabStopIsNamed()
    {
        QFETCH(int, tab);
        QFETCH(bool, detail);
        Fixture fixture;
        fixture.window->tabs()->setCurrentIndex(tab);
        if (detail)
            fixture.press(Qt::Key_Return);
        // Where the round begins. It is complete when Tab comes back to this same widget.
        QWidget *first = QApplication::focusWidget();
        QVERIFY(first);
        QStringList silent;
        // The limit ends the walk if Tab gets caught among other widgets and never returns to the
        // first.
        for (int presses = 0; presses < 80; ++presses) {
            QWidget *stop = QApplication::focusWidget();
            QAccessibleInterface *said = QAccessible::queryAccessibleInterface(stop);
            // A stop counts as silent if it has no accessible interface, a name that is empty or
            // only spaces, or is not visible. Its class and object name are collected so that one
            // run reports them all.
            if (!said || said->text(QAccessible::Name).trimmed().isEmpty() || !stop->isVisible())
                silent << QStringLiteral("%1(%2)").arg(QString::fromLatin1(stop->metaObject()->className()),
                                                       stop->objectName());
            fixture.press(Qt::Key_Tab);
            if (QApplication::focusWidget() == first)
                break;
        }
        // Tells the two ways out of the loop apart: after the break this holds, while a walk that
        // used up its 80 presses without coming round fails here.
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(u", ")));
    }

    // Alerts on screen: the joining alert's Cancel and a sheet's Cancel have the keyboard at
    // once, and Tab and Enter answer the prompt.
    void alertsStartOnTheirHarmlessButton_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("focused");
        // The joining alert has a single button, so the focus can only be right on Cancel. The
        // sheet puts Cancel last behind two others, which shows that the first button isn't simply
        // taken.
        QTest::newRow("joining") << int(AlertRequest::Style::Alert) << QStringList{"Cancel"} << "Cancel";
        QTest::newRow("sheet") << int(AlertRequest::Style::ActionSheet)
                               << QStringList{"Ignore", "Forget", "Cancel"} << "Cancel";
    }

    // Works on a bare window and a real presenter without the app behind it, so the request alone
    // decides which button gets the focus.
    void alertsStartOnTheirHarmlessButton()
    {
        QFETCH(int, style);
        QFETCH(QStringList, buttons);
        QFETCH(QString, focused);
        QWidget window;
        window.resize(360, 640);
        window.show();
        QtAlertPresenter alerts;
        alerts.setWindow(&window);
        AlertRequest request;
        request.style = AlertRequest::Style(style);
        request.title = QStringLiteral("Title");
        request.buttons = buttons;
        // The sheet names its cancel button by index, 2 for its three buttons. The other alert
        // names none and shows an activity indicator instead.
        if (request.style == AlertRequest::Style::ActionSheet)
            request.cancelButton = int(buttons.size()) - 1;
        else
            request.activityIndicator = QRect(0, 0, 37, 37);
        // Not an index of any button, so the comparison at the end can tell an alert that was
        // never answered from one answered with button 0.
        int answered = -1;
        alerts.show(request, [&](int index) { answered = index; });
        auto *dialog = window.findChild<AlertDialog *>();
        QVERIFY(dialog);
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
        QVERIFY(button);
        QCOMPARE(button->text(), focused);
        // Sent to the dialog's own window, since the dialog has been made the active one.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        // The callback must report the position in the request's button list: 0 for the joining
        // alert, 2 for the sheet. It is polled because the answer may come after the key press has
        // returned.
        QTRY_COMPARE(answered, int(buttons.indexOf(focused)));
    }

    // Pictures of the keyboard's place on each kind of control, for measuring its contrast.
    void focusScreenshots()
    {
        // Runs only when the variable names a directory, so ordinary test runs write no files. The
        // directory must exist already, since saving a picture does not create it.
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (directory.isEmpty())
            QSKIP("set ZORVI_SCREENSHOT_DIR to keep pictures of the keyboard focus");
        Fixture fixture;
        // Pending events are handled before the widget is grabbed, so that focus changes and
        // layout still in the queue get into the picture.
        const auto save = [&](QWidget *widget, const QString &name) {
            QApplication::processEvents();
            QVERIFY(widget->grab().save(directory + u'/' + name + QStringLiteral(".png")));
        };
        fixture.press(Qt::Key_Down);
        save(fixture.window.get(), QStringLiteral("focus-list"));
        fixture.press(Qt::Key_Return);
        save(fixture.window.get(), QStringLiteral("focus-connect"));
        QVERIFY(fixture.tabToNamed(localizedString("manageNetworkKey")));
        save(fixture.window.get(), QStringLiteral("focus-header"));
        // Leaves the detail screen from a header button, so that the change of page below starts
        // from the list.
        fixture.press(Qt::Key_Escape);

        fixture.press(Qt::Key_Tab, Qt::ControlModifier);
        save(fixture.window.get(), QStringLiteral("focus-switch"));
        fixture.press(Qt::Key_Tab);
        save(fixture.window.get(), QStringLiteral("focus-slider"));
        QVERIFY(fixture.tabTo([](QWidget *widget) { return widget->objectName() == u"TableRow"; }));
        save(fixture.window.get(), QStringLiteral("focus-row"));
        QVERIFY(fixture.tabTo([](QWidget *widget) { return widget->objectName() == u"HelpButton"; }));
        save(fixture.window.get(), QStringLiteral("focus-help"));
        // The ignored list, empty here, with the text in its place.
        QVERIFY(fixture.tabTo(
            [](QWidget *widget) { return widget->accessibleName() == localizedString("IgnorListKey"); }));
        fixture.press(Qt::Key_Return);
        save(fixture.window.get(), QStringLiteral("empty-list"));
        fixture.press(Qt::Key_Escape);

        // The fixture only records the app's alerts, so a real presenter is set on the same window
        // to get dialogs that can be pictured.
        QtAlertPresenter alerts;
        alerts.setWindow(fixture.window.get());
        AlertRequest sheet;
        sheet.style = AlertRequest::Style::ActionSheet;
        sheet.title = localizedString("manageNetworkTitleKey");
        sheet.buttons = {localizedString("IgnoreButtonKey"), localizedString("CancelButtonKey")};
        sheet.destructiveButton = 0;
        sheet.cancelButton = 1;
        // The answer is of no interest here; the dialog is shown only to be pictured.
        alerts.show(sheet, [](int) {});
        auto *dialog = fixture.window->findChild<AlertDialog *>();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        save(dialog, QStringLiteral("focus-sheet"));
        dialog->dismiss();
        // Wait until the sheet is really gone. The search for the prompt below goes by type alone
        // and could otherwise find this dialog again.
        QTRY_VERIFY(!fixture.window->findChild<AlertDialog *>());

        AlertRequest prompt;
        prompt.title = localizedString("PasswordEntryRequestMsgKey");
        prompt.buttons = {localizedString("CancelButtonKey"), localizedString("OkButtonKey")};
        prompt.entryField = AlertRequest::EntryField{QString(), localizedString("PasswordMsgKey"), true, {}};
        alerts.show(prompt, [](int) {});
        dialog = fixture.window->findChild<AlertDialog *>();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // One Tab on from where the prompt puts the focus at first, so the picture shows the next
        // stop.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Tab);
        save(dialog, QStringLiteral("focus-prompt"));
    }
};

// Makes a QApplication, which widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestKeyboardOnly)
#include "test_keyboard_only.moc"
