/*
 * Drives the setup tab of a launched main window with simulated clicks, keys, drags and
 * accessibility calls, then checks both what the screen shows and what the database holds. Each
 * test builds its own fixture, seeds rows through it where it needs to, and launches the window
 * after that, so that the screens read the seeded state. Rows are addressed by section and row
 * number, and the screens they open are taken from the top of the navigation stack. Tests with a
 * _data partner run once per data row. Several tests follow a change further, into the network
 * list, the alerts and the sounds played.
 */
#include "App/MainWindow.h"
#include "Classes/GroupHelpViewController.h"
#include "Classes/KnownListViewController.h"
#include "Classes/OptionListViewController.h"
#include "Classes/RootViewController.h"
#include "Classes/SavedNetworkListViewController.h"
#include "Classes/SetupViewController.h"
#include "Gui/ApplicationLook.h"
#include "Gui/GroupedTableView.h"
#include "Gui/NavigationStack.h"
#include "Gui/ToggleSwitch.h"
#include "Gui/ValueSlider.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"
#include "support/LaunchedWindow.h"
#include "support/WorldNetwork.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <limits>

// The setup tab: settings written from their controls, the choices and lists its rows open,
// and the help of each group.
class TestSetupViewController : public QObject
{
    Q_OBJECT

private:
    // Building the fixture and launching the window are separate steps, so a test can change the
    // database in between. The accessors below dereference the window and may be used only after
    // launch().
    struct Fixture
    {
        Fixture()
        {
            // Home is secured and Cafe is open, so hiding open networks or ignoring Cafe leaves
            // one entry of the two. The MAC addresses are lower case here, while other tests store
            // or expect upper case.
            base.setWorld({worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -40,
                                        QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right"))),
                           worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -45,
                                        QStringLiteral("OPEN"))});
        }

        void launch()
        {
            window = launchedWindow(base);
            // Tab 1 holds the setup screen; the network list is tab 0, to which some tests switch
            // back.
            window->tabs()->setCurrentIndex(1);
        }

        SetupViewController &setup() { return *window->setupViewController(); }
        NavigationStack &stack() { return *setup().navigationStack(); }
        // The cast yields null when another kind of screen is on top, and the result is
        // dereferenced at once, so the caller has to know which screen its last step opened.
        template <typename Screen> Screen &top() { return *qobject_cast<Screen *>(stack().top()); }

        // The text at the right of a row of the screen on top.
        QString valueText(int section, int row)
        {
            const auto *value = stack()
                                    .top()
                                    ->findChild<GroupedTableView *>()
                                    ->rowWidget(section, row)
                                    ->findChild<QLabel *>(QStringLiteral("RowValue"));
            // A row without a RowValue label gives an empty string, which lets a test assert that
            // a row shows no value by comparing with QString().
            return value ? value->text() : QString();
        }

        void tapRow(int section, int row)
        {
            QWidget *widget = stack().top()->findChild<GroupedTableView *>()->rowWidget(section, row);
            // The event goes to the row widget itself, at its left end and half its height, so no
            // switch or slider inside the row receives it.
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
        }

        QList<QVariantList> column(const QString &name) const
        {
            // Gives one inner list per row of setup_tab. A table with a single row therefore
            // compares with {{30.0}}, and one whose row was doubled compares with two entries.
            return base.database.rows(QStringLiteral("select %1 from setup_tab").arg(name));
        }

        DelegateFixture base;
        // Declared after base and so destroyed before it: the window goes while the database,
        // delegate and run loop it was launched with still exist.
        std::unique_ptr<MainWindow> window;
    };

    // Grabs the slider's handle, drags it to the value and lets go at the point.
    static void drag(ValueSlider &control, float value, const std::optional<QPoint> &releaseAt = std::nullopt)
    {
        QSlider &slider = *control.slider();
        // QSlider's own initStyleOption is protected, so the option is filled by hand. The style
        // needs the range and position to work out where the handle is drawn.
        QStyleOptionSlider option;
        option.initFrom(&slider);
        option.orientation = slider.orientation();
        option.minimum = slider.minimum();
        option.maximum = slider.maximum();
        option.sliderPosition = slider.sliderPosition();
        option.sliderValue = slider.value();
        const QPoint handle =
            slider.style()
                ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider)
                .center();
        // The press has to hit the handle to put the slider in its dragging state; beside it, the
        // style may take the press as a page step.
        QTest::mousePress(&slider, Qt::LeftButton, {}, handle);
        // Slider positions count tenths, so 37.6 becomes position 376. Rounding matters because a
        // float times ten can fall just below the whole number, and cutting it off would lose a
        // tenth.
        slider.setSliderPosition(qRound(value * 10));
        // Without a release point the button comes up where it went down, inside the slider, which
        // counts as choosing the value. A point outside is how a test gives the drag up.
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, releaseAt.value_or(handle));
    }

    // Looks at the first section and names the rows that carry a check mark. A list rather than
    // one number lets a test tell no mark at all from one mark, or from a second left behind.
    static QStringList checkedRows(GroupedTableView &table)
    {
        QStringList checked;
        for (int row = 0; row < table.rowCount(0); ++row) {
            if (table.rowWidget(0, row)->findChild<QLabel *>(QStringLiteral("RowCheckmark")))
                checked << QString::number(row);
        }
        return checked;
    }

private slots:
    void theGroupsComeInTheirOrderWithTheirControls()
    {
        Fixture fixture;
        fixture.launch();
        const GroupedTableView &table = *fixture.setup().table();
        // A failed QCOMPARE returns from the test function, so the size checks here and below also
        // keep the indexing into the expected groups and titles within range.
        QCOMPARE(table.sectionCount(), 5);
        // The fourth and fifth groups are titled crosswise.
        const QList<std::pair<const char *, QList<const char *>>> groups{
            {"GroupHeader1Key", {"AutoScanKey", "AutoScanRepeatTimeKey", "AutoShakeKey"}},
            {"GroupHeader2Key",
             {"AutoConnectKey", "AutoConnecNetworkStrengthKey", "AutoConnectAfterActionKey",
              "AutoConnectSoundKey"}},
            {"GroupHeader3Key",
             {"DisplayOpenNetworkKey", "DisplaySecureNetworkKey", "DisplayAdhocNetworkKey"}},
            {"GroupHeader5Key", {"SavePasswordKey"}},
            {"GroupHeader4Key", {"KnownListKey", "IgnorListKey"}},
        };
        const QList<QLabel *> titles = table.findChildren<QLabel *>(QStringLiteral("SectionTitle"));
        QCOMPARE(titles.size(), 5);
        for (int section = 0; section < 5; ++section) {
            QCOMPARE(titles[section]->text(), localizedString(groups[section].first));
            QCOMPARE(table.rowCount(section), int(groups[section].second.size()));
            for (int row = 0; row < table.rowCount(section); ++row)
                QCOMPARE(
                    table.rowWidget(section, row)->findChild<QLabel *>(QStringLiteral("RowText"))->text(),
                    localizedString(groups[section].second[row]));
        }
        // Ancestry is checked because the controls belong to the view controller and are placed
        // inside the rows; the right label alone would not show that the right control sits beside
        // it.
        QVERIFY(table.rowWidget(0, 0)->isAncestorOf(fixture.setup().autoScanSwitch()));
        QVERIFY(table.rowWidget(1, 1)->isAncestorOf(fixture.setup().connectNetStrengthSlide()));
        QVERIFY(table.rowWidget(3, 0)->isAncestorOf(fixture.setup().savePasswordSwitch()));
        // The seed: 30 s, signal 30, shown as numbers.
        QCOMPARE(fixture.setup().scanRepeatTimeSlider()->valueText(), QStringLiteral("30.0"));
        QCOMPARE(fixture.setup().scanRepeatTimeSlider()->property("tag").toInt(), 1);
        QVERIFY(fixture.setup().autoScanSwitch()->isChecked());
        QVERIFY(!fixture.setup().showAdhocSwitch()->isChecked());

        // Rebuilt on every appearance, the same controls in new rows.
        ToggleSwitch *before = fixture.setup().autoScanSwitch();
        // Leaving the tab and returning makes the setup screen appear a second time, which
        // triggers the rebuild.
        fixture.window->tabs()->setCurrentIndex(0);
        fixture.window->tabs()->setCurrentIndex(1);
        QCOMPARE(fixture.setup().autoScanSwitch(), before);
        QVERIFY(table.rowWidget(0, 0)->isAncestorOf(before));
    }

    void slidersStoreTheSingleValueTheyHold_data()
    {
        QTest::addColumn<bool>("scanInterval");
        QTest::addColumn<float>("value");
        QTest::addColumn<double>("stored");
        // 37.6 has no exact single-precision form. The nearest float, widened to double, is
        // 37.599998474121094, and that is what the column must hold; a plain double 37.6 would
        // fail the comparison.
        QTest::newRow("scan interval at 37.6") << true << 37.6f << 37.599998474121094;
        // 1 and 100 are the ends of the signal slider. Both are exact as floats, so the stored
        // number equals the one dragged to.
        QTest::newRow("signal at its minimum") << false << 1.0f << 1.0;
        QTest::newRow("signal at its maximum") << false << 100.0f << 100.0;
    }

    void slidersStoreTheSingleValueTheyHold()
    {
        QFETCH(bool, scanInterval);
        QFETCH(float, value);
        QFETCH(double, stored);
        Fixture fixture;
        fixture.launch();
        ValueSlider &slider = scanInterval ? *fixture.setup().scanRepeatTimeSlider()
                                           : *fixture.setup().connectNetStrengthSlide();
        const QString name =
            scanInterval ? QStringLiteral("auto_scan_repeat_time") : QStringLiteral("auto_connect_signal");
        // The drag releases inside the slider, so the value is written by the time it returns, and
        // the column can be read without waiting.
        drag(slider, value);
        QCOMPARE(fixture.column(name), QList<QVariantList>{QVariantList{stored}});
        // Reads the settings back through the delegate too, so that the value the rest of the
        // program receives is compared and not just the database column.
        const SetupData settings = fixture.base.delegate.currentSettings();
        QCOMPARE(scanInterval ? settings.auto_scan_repeat_time() : settings.auto_connect_signal(), stored);
    }

    void aDragEndingOutsideWritesNothing()
    {
        Fixture fixture;
        fixture.launch();
        ValueSlider &slider = *fixture.setup().scanRepeatTimeSlider();
        // The release lies 40 pixels beyond the slider's right edge. The handle and its text stay
        // at 45.5, while the column keeps the seeded 30.0.
        drag(slider, 45.5f, QPoint(slider.slider()->width() + 40, 5));
        QCOMPARE(slider.valueText(), QStringLiteral("45.5"));
        QCOMPARE(fixture.column(QStringLiteral("auto_scan_repeat_time")),
                 QList<QVariantList>{QVariantList{30.0}});
        // The next touch that ends inside writes what is shown then.
        drag(slider, 45.5f);
        QCOMPARE(fixture.column(QStringLiteral("auto_scan_repeat_time")),
                 QList<QVariantList>{QVariantList{45.5}});
        // The keyboard moves it a step and chooses at once.
        slider.slider()->setFocus();
        // One Right key is ten positions, a whole unit, so 45.5 becomes 46.5. No mouse release
        // follows a key, so the write has to come from the key press itself.
        QTest::keyClick(slider.slider(), Qt::Key_Right);
        QCOMPARE(fixture.column(QStringLiteral("auto_scan_repeat_time")),
                 QList<QVariantList>{QVariantList{46.5}});
    }

    void assistiveTechnologyReadsAndChoosesTheShownValue()
    {
        Fixture fixture;
        fixture.launch();
        ValueSlider &slider = *fixture.setup().scanRepeatTimeSlider();
        // The interface is asked of the inner QSlider, the widget that takes the focus. Its value
        // must be in the unit shown, 30.0, and not the raw position 300.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(slider.slider());
        QVERIFY(accessible && accessible->valueInterface());
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("30.0"));
        QCOMPARE(accessible->valueInterface()->currentValue().toDouble(), 30.0);
        // One slider position is a tenth, so this is the smallest change the control can
        // represent, finer than the whole unit an arrow key moves.
        QCOMPARE(accessible->valueInterface()->minimumStepSize().toDouble(), 0.1);
        // Setting a value this way counts as a finished choice: the text and the stored column
        // both change with no press or release.
        accessible->valueInterface()->setCurrentValue(42.5);
        QCOMPARE(slider.valueText(), QStringLiteral("42.5"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("42.5"));
        QCOMPARE(fixture.column(QStringLiteral("auto_scan_repeat_time")),
                 QList<QVariantList>{QVariantList{42.5}});
        // What another program sends is kept in range; what is no number changes nothing.
        accessible->valueInterface()->setCurrentValue(std::numeric_limits<double>::quiet_NaN());
        // NaN compares false with both ends of a range, so a plain clamp does not reliably catch
        // it. The previous 42.5 has to stay.
        QCOMPARE(slider.valueText(), QStringLiteral("42.5"));
        // 1e300 does not fit an int, so it has to be limited before it is converted to a slider
        // position. The expected text is the maximum position divided by ten, with one decimal: a
        // maximum of 600 would read 60.0.
        accessible->valueInterface()->setCurrentValue(1e300);
        QCOMPARE(slider.valueText(), QString::number(slider.slider()->maximum() / 10.0, 'f', 1));
    }

    void theWheelScrollsThePageNotTheSlider()
    {
        Fixture fixture;
        fixture.launch();
        ValueSlider &slider = *fixture.setup().scanRepeatTimeSlider();
        // An angle delta of -120 is one ordinary wheel notch downwards. It is sent straight to the
        // slider, as if the pointer rested on it while the page was being scrolled.
        QWheelEvent wheel(QPointF(10, 3), slider.slider()->mapToGlobal(QPointF(10, 3)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider.slider(), &wheel);
        QCOMPARE(slider.valueText(), QStringLiteral("30.0"));
    }

    void oneVisitScreensLeaveNothingInTheHeader()
    {
        Fixture fixture;
        fixture.launch();
        for (int visit = 0; visit < 3; ++visit) {
            fixture.tapRow(4, 0);
            fixture.stack().pop();
            // Objects released with deleteLater() go away when an event loop handles their
            // deferred delete. The test runs none between visits, so these events are delivered by
            // hand; otherwise popped screens could still be found below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The search starts at the window and not at the setup screen, so an edit button placed in
        // a header outside its own screen is found as well.
        QVERIFY(fixture.window->findChildren<QToolButton *>(QStringLiteral("EditButton")).isEmpty());
        QVERIFY(fixture.window->findChildren<SavedNetworkListViewController *>().isEmpty());
    }

    void aSwitchWritesOneAndZeroToEveryRow_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("name");
        // The order must match the switches array in the test itself, since a data row passes just
        // an index and the column name. Adding or moving a setting means changing both.
        const QStringList names{
            QStringLiteral("auto_scan_flg"),          QStringLiteral("scan_on_shake"),
            QStringLiteral("auto_connect_flg"),       QStringLiteral("display_open_network"),
            QStringLiteral("display_secure_network"), QStringLiteral("display_ad_hoc"),
            QStringLiteral("save_password_flg")};
        for (int control = 0; control < names.size(); ++control)
            QTest::newRow(names[control].toLatin1().constData()) << control << names[control];
    }

    void aSwitchWritesOneAndZeroToEveryRow()
    {
        QFETCH(int, control);
        QFETCH(QString, name);
        Fixture fixture;
        // Copies the seeded row, so the table holds two. An update limited to one row would then
        // leave the other with its old value and fail the comparisons.
        fixture.base.database.exec(QStringLiteral("insert into setup_tab select * from setup_tab"));
        fixture.launch();
        SetupViewController &setup = fixture.setup();
        ToggleSwitch *const switches[] = {setup.autoScanSwitch(),          setup.shakeScanSwitch(),
                                          setup.autoConnectSwitch(),       setup.showOpenNetworkSwitch(),
                                          setup.showSecureNetworkSwitch(), setup.showAdhocSwitch(),
                                          setup.savePasswordSwitch()};
        ToggleSwitch &toggle = *switches[control];
        // The first click turns the switch to the opposite of its starting state. Automatic
        // scanning starts on and so stores 0, then 1; the ad hoc switch starts off and stores 1,
        // then 0.
        const int first = toggle.isChecked() ? 0 : 1;
        QTest::mouseClick(&toggle, Qt::LeftButton);
        // The parentheses keep the macro from splitting the braced list at its comma. Two equal
        // entries are expected, one for each row of the doubled table.
        QCOMPARE(fixture.column(name), (QList<QVariantList>{{first}, {first}}));
        // The space key has to toggle and store just as the mouse does, which brings the setting
        // back to where it began.
        QTest::keyClick(&toggle, Qt::Key_Space);
        QCOMPARE(fixture.column(name), (QList<QVariantList>{{1 - first}, {1 - first}}));
    }

    void navigationRowsShowTheChosenValue_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("sound");
        QTest::addColumn<QString>("actionKey");
        QTest::addColumn<QString>("soundKey");
        QTest::newRow("leave, second sound") << 3 << 2 << "ExitMsgKey"
                                             << "Sound2TitleMsgKey";
        // Numbers beyond the known choices must fall back to the texts for no action and no sound,
        // rather than index past the end of the choices.
        QTest::newRow("out of range") << 9 << 7 << "ActionNoneMsgKey"
                                      << "SoundNoneMsgKey";
        QTest::newRow("web page, no sound") << 1 << 0 << "LaunchSafariMsgKey"
                                            << "SoundNoneMsgKey";
    }

    void navigationRowsShowTheChosenValue()
    {
        QFETCH(int, action);
        QFETCH(int, sound);
        QFETCH(QString, actionKey);
        QFETCH(QString, soundKey);
        Fixture fixture;
        fixture.base.database.exec(QStringLiteral("update setup_tab set action_after_connection=%1, "
                                                  "auto_connect_sound=%2")
                                       .arg(action)
                                       .arg(sound));
        fixture.launch();
        // In the second group, row 2 names the action after connecting and row 3 the sound. The
        // two list rows of the last group open screens but have no value to show.
        QCOMPARE(fixture.valueText(1, 2), localizedString(actionKey.toLatin1().constData()));
        QCOMPARE(fixture.valueText(1, 3), localizedString(soundKey.toLatin1().constData()));
        QCOMPARE(fixture.valueText(4, 0), QString());
        QCOMPARE(fixture.valueText(4, 1), QString());
    }

    void aControlRowOpensNothing()
    {
        Fixture fixture;
        fixture.launch();
        const bool on = fixture.setup().autoScanSwitch()->isChecked();
        fixture.tapRow(0, 0);
        fixture.tapRow(0, 1);
        // Depth 1 is the setup screen alone, so neither tap pushed anything. The switch is
        // compared as well, because a tap beside it must not toggle it.
        QCOMPARE(fixture.stack().depth(), 1);
        QCOMPARE(fixture.setup().autoScanSwitch()->isChecked(), on);
    }

    void helpButtonsOpenTheirGroupsHelp()
    {
        Fixture fixture;
        fixture.launch();
        // The five groups are numbered 0 to 4, so 5 and -1 lie just outside at either end and must
        // have no help button.
        QVERIFY(!fixture.setup().showHeaderButton(5));
        QVERIFY(!fixture.setup().showHeaderButton(-1));
        const QList<QToolButton *> buttons =
            fixture.setup().table()->findChildren<QToolButton *>(QStringLiteral("HelpButton"));
        QCOMPARE(buttons.size(), 5);

        // Button 3 belongs to the fourth group, whose title key carries the number 5. The help
        // must follow the group's position: a single entry, about saving passwords.
        QTest::mouseClick(buttons[3], Qt::LeftButton);
        auto &savePassword = fixture.top<GroupHelpViewController>();
        QCOMPARE(savePassword.windowTitle(), localizedString("GroupHeader5Key"));
        QCOMPARE(savePassword.dataSourceArray().size(), 1);
        QCOMPARE(savePassword.dataSourceArray()[0].labelKey, localizedString("titleSavePasswordHelpMsgKey"));
        fixture.stack().pop();

        // Each appearance builds the headers, and their buttons, anew.
        QTest::mouseClick(
            fixture.setup().table()->findChildren<QToolButton *>(QStringLiteral("HelpButton"))[1],
            Qt::LeftButton);
        GroupedTableView &table = *fixture.top<GroupHelpViewController>().table();
        // Each help entry is a section of its own, with a 40 pixel row above a 90 pixel one. The
        // second group has four settings and so four sections.
        QCOMPARE(table.sectionCount(), 4);
        for (int section = 0; section < 4; ++section) {
            QCOMPARE(table.rowWidget(section, 0)->height(), 40);
            QCOMPARE(table.rowWidget(section, 1)->height(), 90);
        }
        // Help rows are for reading only. The depth stays at 2, the setup screen and its help.
        fixture.tapRow(0, 1);
        QCOMPARE(fixture.stack().depth(), 2);

        // Called directly, since no button leads to a group 6. A help screen still opens, but
        // without sections.
        fixture.setup().GroupHelpDisplay(6);
        QCOMPARE(fixture.top<GroupHelpViewController>().table()->sectionCount(), 0);
    }

    void theChoiceScreensCheckAndStoreTheirValue()
    {
        Fixture fixture;
        // Action 2 is a valid choice and sound 7 is not, so one seed covers both a screen that
        // opens with a check mark and one that opens without.
        fixture.base.database.exec(
            QStringLiteral("update setup_tab set action_after_connection=2, auto_connect_sound=7"));
        fixture.launch();
        fixture.tapRow(1, 2);
        auto &actions = fixture.top<OptionListViewController>();
        QCOMPARE(actions.windowTitle(), localizedString("AfterConnectActionViewTitle"));
        QCOMPARE(actions.dataSourceArray().size(), 4);
        // The row number is the stored value: a stored 2 checks row 2, and choosing row 3 stores
        // 3.
        QCOMPARE(checkedRows(*actions.table()), QStringList{QStringLiteral("2")});
        // Chosen from the keyboard, the row keeps the focus for the next key.
        QApplication::setActiveWindow(fixture.window.get());
        actions.table()->rowWidget(0, 3)->setFocus();
        QTest::keyClick(actions.table()->rowWidget(0, 3), Qt::Key_Space);
        // The row is looked up again instead of being kept in a variable, so the check also holds
        // if choosing replaced the row widgets: the focus has to be on the row that is there now.
        QCOMPARE(QApplication::focusWidget(), actions.table()->rowWidget(0, 3));
        QCOMPARE(checkedRows(*actions.table()), QStringList{QStringLiteral("3")});
        QCOMPARE(fixture.column(QStringLiteral("action_after_connection")), QList<QVariantList>{{3}});
        fixture.stack().pop();
        // Going back to the setup screen must refresh its row, which now names action 3.
        QCOMPARE(fixture.valueText(1, 2), localizedString("ExitMsgKey"));

        fixture.tapRow(1, 3);
        auto &sounds = fixture.top<OptionListViewController>();
        QCOMPARE(sounds.windowTitle(), localizedString("SoundNotificationViewTitle"));
        QCOMPARE(checkedRows(*sounds.table()), QStringList()); // 7 is none of them
        fixture.tapRow(0, 3);
        QCOMPARE(fixture.base.sounds.played, QStringList{QStringLiteral("alert3.wav")});
        QCOMPARE(fixture.column(QStringLiteral("auto_connect_sound")), QList<QVariantList>{{3}});
        // The checked row once more: written again, played again.
        fixture.base.database.exec(QStringLiteral("update setup_tab set auto_connect_sound=1"));
        fixture.tapRow(0, 3);
        QCOMPARE(fixture.column(QStringLiteral("auto_connect_sound")), QList<QVariantList>{{3}});
        QCOMPARE(fixture.base.sounds.played.size(), 2);
        // Row 0 stands for no sound: the choice is stored, but the count of sounds played stays at
        // 2.
        fixture.tapRow(0, 0);
        QCOMPARE(fixture.column(QStringLiteral("auto_connect_sound")), QList<QVariantList>{{0}});
        QCOMPARE(fixture.base.sounds.played.size(), 2);
    }

    void listsDeleteByTheStoredMacText()
    {
        Fixture fixture;
        // Home is listed twice under one lower-case MAC, and Office is stored in upper case. This
        // shows that deleting takes every row with the same stored text and leaves the others
        // alone.
        fixture.base.database.exec(QStringLiteral(
            "insert into known_list(mac,ssid,security,password,last_login_date) values"
            "('aa:00:00:00:00:01','Home','WPA2','',''),('aa:00:00:00:00:01','Home','WPA2','',''),"
            "('AA:00:00:00:00:05','Office','WPA','','')"));
        fixture.base.store.store(QStringLiteral("aa:00:00:00:00:01"), QStringLiteral("right"));
        fixture.launch();
        fixture.tapRow(4, 0);
        auto &known = fixture.top<SavedNetworkListViewController>();
        QCOMPARE(known.windowTitle(), localizedString("KnownListViewTitle"));
        GroupedTableView &table = *known.table();
        QCOMPARE(table.rowCount(0), 3);
        // The row shows the MAC in upper case although it is stored in lower case. Deleting by the
        // shown text would therefore match neither the table rows nor the key of the pass phrase.
        QCOMPARE(table.rowWidget(0, 0)->findChild<QLabel *>(QStringLiteral("RowDetail"))->text(),
                 QStringLiteral("MAC: AA:00:00:00:00:01"));
        QCOMPARE(table.rowWidget(0, 0)->findChild<QLabel *>(QStringLiteral("RowValue"))->text(),
                 QStringLiteral("WPA2"));

        // The Delete key asks first; Cancel keeps everything.
        const auto pressDelete = [&](int answer) {
            table.rowWidget(0, 1)->setFocus();
            QTest::keyClick(table.rowWidget(0, 1), Qt::Key_Delete);
            const auto question = fixture.base.alerts.alerts.last();
            QCOMPARE(question->request.message, QStringLiteral("Home\nMAC: AA:00:00:00:00:01"));
            QCOMPARE(question->request.buttons.value(*question->request.cancelButton),
                     localizedString("CancelButtonKey"));
            fixture.base.alerts.answer(question, answer);
            fixture.base.runLoop.advance(0);
        };
        pressDelete(1);
        QCOMPARE(table.rowCount(0), 3);
        QVERIFY(fixture.base.store.read(QStringLiteral("aa:00:00:00:00:01")));
        QVERIFY(!table.isEditing());

        // Deleted from outside editing mode: both rows of that MAC go, the pass phrase with them;
        // the list is now in editing mode though the button still offers to edit.
        pressDelete(0);
        // One deletion takes the list from three rows to one. Office is left with its MAC exactly
        // as stored.
        QCOMPARE(fixture.base.database.rows(QStringLiteral("select mac from known_list")),
                 QList<QVariantList>{QVariantList{QStringLiteral("AA:00:00:00:00:05")}});
        QVERIFY(!fixture.base.store.read(QStringLiteral("aa:00:00:00:00:01")));
        QCOMPARE(table.rowCount(0), 1);
        QVERIFY(table.isEditing());
        QVERIFY(known.editButtonShown());
        QVERIFY(table.rowWidget(0, 0)->findChild<QWidget *>(QStringLiteral("RowDeleteButton")));
        // Two clicks are needed to leave editing mode here. The first merely brings the button in
        // step with the list, which was already editing; the second ends editing.
        QTest::mouseClick(qobject_cast<QToolButton *>(known.rightItem()), Qt::LeftButton);
        QVERIFY(!known.editButtonShown());
        QVERIFY(table.isEditing());
        QTest::mouseClick(qobject_cast<QToolButton *>(known.rightItem()), Qt::LeftButton);
        QVERIFY(known.editButtonShown());
        QVERIFY(!table.isEditing());

        // The delete button of editing mode; the empty list keeps its edit button.
        known.enableEdit();
        QTest::mouseClick(qobject_cast<QWidget *>(
                              table.rowWidget(0, 0)->findChild<QWidget *>(QStringLiteral("RowDeleteButton"))),
                          Qt::LeftButton);
        QCOMPARE(table.rowCount(0), 0);
        QVERIFY(!known.editButtonShown());
        QVERIFY(known.rightItem()->isVisible());
    }

    void anEmptyListSaysSo_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("emptyKey");
        // Each data row brings its own insert statement because the two tables differ in their
        // columns. The row number picks the list: 0 for known networks, 1 for ignored ones.
        QTest::newRow("known") << 0
                               << "insert into known_list(mac,ssid,security,password) "
                                  "values('AA:00:00:00:00:01','Home','WPA2','')"
                               << "emptyKnownListKey";
        QTest::newRow("ignored") << 1
                                 << "insert into ignore_list(mac,ssid,security,ignore_date) "
                                    "values('AA:00:00:00:00:02','Cafe','OPEN','2026-01-01 10:00:00')"
                                 << "emptyIgnoreListKey";
    }

    void anEmptyListSaysSo()
    {
        QFETCH(int, row);
        QFETCH(QString, insert);
        QFETCH(QString, emptyKey);
        Fixture fixture;
        fixture.base.database.exec(insert);
        fixture.launch();
        fixture.tapRow(4, row);
        auto &list = fixture.top<SavedNetworkListViewController>();
        const auto emptyText = [&] {
            const auto *label = list.table()->findChild<QLabel *>(QStringLiteral("EmptyTableText"));
            // isVisibleTo() asks whether the label would show if the table did, so the result does
            // not depend on the window being on screen. A missing label and a hidden one both
            // count as no text.
            return label && label->isVisibleTo(list.table()) ? label->text() : QString();
        };
        QCOMPARE(emptyText(), QString());
        // Removes the one row directly, without the question the Delete key raises; the empty text
        // must appear straight away.
        list.deleteRow(0);
        QCOMPARE(emptyText(), localizedString(emptyKey.toUtf8().constData()));
    }

    // The known and ignored lists show a stored name as the very text stored, never escaped or
    // read as markup.
    void aListShowsTheStoredNameAsPlainText_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("name");
        QTest::newRow("known, a backslash") << 0 << "known_list" << QStringLiteral("Back\\slash");
        QTest::newRow("ignored, a direction mark") << 1 << "ignore_list" << QStringLiteral("Caf\u200fe");
        QTest::newRow("known, markup") << 0 << "known_list" << QStringLiteral("<b>Home</b> &amp;");
    }

    void aListShowsTheStoredNameAsPlainText()
    {
        QFETCH(int, row);
        QFETCH(QString, table);
        QFETCH(QString, name);
        Fixture fixture;
        // The names hold no quote, so they go into the statement as they are.
        fixture.base.database.exec(
            QStringLiteral("insert into %1(mac,ssid,security%2) values('AA:00:00:00:00:09','%3',"
                           "'WPA2'%4)")
                .arg(table, table == u"ignore_list" ? QStringLiteral(",ignore_date") : QString(), name,
                     table == u"ignore_list" ? QStringLiteral(",'2026-01-01 10:00:00'") : QString()));
        fixture.launch();
        fixture.tapRow(4, row);
        auto &list = fixture.top<SavedNetworkListViewController>();
        const QList<QLabel *> labels = list.table()->rowWidget(0, 0)->findChildren<QLabel *>();
        const auto shown =
            std::find_if(labels.begin(), labels.end(), [&](QLabel *label) { return label->text() == name; });
        QVERIFY2(shown != labels.end(), qPrintable(name));
        // text() returns the string that was set, whatever the format. Finding the name is
        // therefore not enough: under automatic detection a label could still draw <b>Home</b> in
        // bold.
        QCOMPARE((*shown)->textFormat(), Qt::PlainText);
    }

    // However wide the window, every row of Setup is a centred column of readable width: no
    // switch or slider lies farther from its label than that.
    void aWideWindowKeepsEachControlNearItsLabel_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(360, 720);
        QTest::newRow("laptop") << QSize(1280, 900);
        QTest::newRow("desktop") << QSize(1920, 1080);
    }

    void aWideWindowKeepsEachControlNearItsLabel()
    {
        QFETCH(QSize, size);
        Fixture fixture;
        fixture.launch();
        fixture.window->resize(size);
        // Lets the event loop deliver the resize and lay the rows out again before anything is
        // measured.
        QTest::qWait(20);
        GroupedTableView &table = *fixture.setup().table();
        int rows = 0;
        int controls = 0;
        for (int section = 0; section < table.sectionCount(); ++section) {
            for (int row = 0; row < table.rowCount(section); ++row) {
                QWidget *line = table.rowWidget(section, row);
                // Positions are mapped to the window, because rows sit in nested widgets and their
                // own coordinates say nothing about being centred.
                const QRect shown(line->mapTo(fixture.window.get(), QPoint()), line->size());
                QVERIFY2(shown.width() <= GroupedTableView::readableWidth,
                         qPrintable(QString::number(shown.width())));
                // A column that is too narrow fails as well. It must fill the window or the
                // readable width, whichever is less, with up to 40 pixels for margins: at 360
                // pixels wide, where the window is the smaller, at least 320.
                QVERIFY(shown.width() >= qMin(size.width(), GroupedTableView::readableWidth) - 40);
                // The row's middle may be off the window's by 12 pixels at most. In a 1920 pixel
                // window it must lie between 948 and 972.
                QVERIFY2(qAbs(shown.center().x() - size.width() / 2) <= 12,
                         qPrintable(QString::number(shown.center().x())));
                // Measured from the label's first letter to the far edge of the row's control.
                const QList<QLabel *> labels = line->findChildren<QLabel *>();
                const auto label = std::find_if(labels.begin(), labels.end(),
                                                [](QLabel *text) { return !text->text().isEmpty(); });
                QVERIFY(label != labels.end());
                const int labelLeft = (*label)->mapTo(fixture.window.get(), QPoint()).x();
                // This finds every widget in the row, however deeply nested, so labels and the
                // inner parts of a control are passed over and just switches and sliders are
                // measured.
                for (QWidget *control : line->findChildren<QWidget *>()) {
                    if (!qobject_cast<ToggleSwitch *>(control) && !qobject_cast<ValueSlider *>(control))
                        continue;
                    const int controlRight =
                        control->mapTo(fixture.window.get(), QPoint(control->width(), 0)).x();
                    QVERIFY2(
                        controlRight - labelLeft <= GroupedTableView::readableWidth,
                        qPrintable(
                            QStringLiteral("%1: %2 px").arg((*label)->text()).arg(controlRight - labelLeft)));
                    ++controls;
                }
                ++rows;
            }
        }
        // Guards against loops that checked nothing. The five groups have 3 + 4 + 3 + 1 + 2 = 13
        // rows, with seven switches and two sliders among them.
        QVERIFY(rows > 10);
        QVERIFY(controls >= 7);
    }

    // On a desktop the column's margins are its own background, not a band of another grey.
    void theColumnsMarginsAreItsBackground()
    {
        Fixture fixture;
        // The look is set on the application, which the tests share, so the style sheet is cleared
        // again at the end to keep it from reaching the tests that follow.
        ApplicationLook::apply();
        fixture.launch();
        fixture.window->resize(1920, 1080);
        QTest::qWait(20);
        GroupedTableView &table = *fixture.setup().table();
        const QImage picture = table.grab().toImage();
        QWidget *content = table.widget();
        // A height four pixels above the content's lower end is used for all three samples, so
        // that they compare the column and its two margins along one line.
        const int y = content->height() - 4;
        const QRgb inside = picture.pixel(content->mapTo(&table, QPoint(2, y)));
        // Makes sure there are margins to sample. With the column starting beyond pixel 100, the
        // point at 20 lies to its left, and the one 40 pixels from the right edge to its right.
        QVERIFY(content->x() > 100);
        QCOMPARE(QColor(picture.pixel(QPoint(20, y))), QColor(inside));
        QCOMPARE(QColor(picture.pixel(QPoint(table.width() - 40, y))), QColor(inside));
        qApp->setStyleSheet(QString());
    }

    void anIgnoredNetworkDeletedIsListedAgain()
    {
        Fixture fixture;
        fixture.base.database.exec(
            QStringLiteral("insert into ignore_list(mac,ssid,security,ignore_date) "
                           "values('AA:00:00:00:00:02','Cafe','OPEN','2026-01-01 10:00:00')"));
        fixture.launch();
        RootViewController &root = *fixture.window->rootViewController();
        // Cafe is ignored from the start, so the first scan lists Home alone.
        QCOMPARE(root.WiFiList().size(), 1);
        fixture.tapRow(4, 1);
        auto &ignored = fixture.top<SavedNetworkListViewController>();
        QCOMPARE(ignored.windowTitle(), localizedString("IgnoreListViewTitle"));
        ignored.deleteRow(0);
        QVERIFY(fixture.base.database.rows(QStringLiteral("select mac from ignore_list")).isEmpty());
        fixture.window->tabs()->setCurrentIndex(0);
        // Taking the entry off the ignored list changes the table; a new scan then reads it, and
        // Cafe is back as the second network.
        root.reloadTableDataByButton();
        fixture.base.settle();
        QCOMPARE(root.WiFiList().size(), 2);
    }

    void aChangedSettingIsSeenAtTheNextAction()
    {
        Fixture fixture;
        fixture.launch();
        SetupViewController &setup = fixture.setup();
        RootViewController &root = *fixture.window->rootViewController();

        // The scan's filter.
        QTest::mouseClick(setup.showOpenNetworkSwitch(), Qt::LeftButton);
        root.reloadTableDataByButton();
        fixture.base.settle();
        // Cafe is open and is filtered out by the new scan, which leaves Home.
        QCOMPARE(root.WiFiList().size(), 1);

        // The automatic join, on its next 15-second timer once the list is back.
        QTest::mouseClick(setup.autoConnectSwitch(), Qt::LeftButton);
        // The MAC is stored in upper case while the scan reports it in lower case, so the
        // automatic join has to match the two regardless of case.
        fixture.base.delegate.addToKnownList(QStringLiteral("AA:00:00:00:00:01"), QStringLiteral("Home"),
                                             QStringLiteral("WPA2"), QStringLiteral("right"));
        // The rescan timer takes the new interval when the list appears again.
        drag(*setup.scanRepeatTimeSlider(), 5.0f);
        fixture.window->tabs()->setCurrentIndex(0);
        // Sixteen seconds are just enough for one 15-second timer to fire, after which the
        // question about joining Home must be there.
        fixture.base.pass(16);
        QVERIFY(!fixture.base.alerts.alerts.isEmpty());
        QCOMPARE(fixture.base.alerts.alerts.first()->request.title,
                 QStringLiteral("Home") + localizedString("autoConnectPopupMsgKey"));
        fixture.base.setWorld(
            {worldNetwork(QStringLiteral("Home"), QStringLiteral("aa:00:00:00:00:01"), -40,
                          QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right")))});
        // With the interval at 5 seconds, each pass of 5.5 holds a rescan. Both find Home, so the
        // count of empty scans is 0 before the world is emptied.
        fixture.base.pass(5.5);
        fixture.base.pass(5.5);
        QCOMPARE(root.dataDropCount(), 0);
        QCOMPARE(root.WiFiList().size(), 1);
        fixture.base.setWorld({});
        fixture.base.pass(5.5);
        fixture.base.pass(5.5);
        // Two empty scans in a row empty the list: two rescans in eleven seconds.
        QVERIFY(root.WiFiList().isEmpty());
    }

    void screenshots()
    {
        // Runs only when the variable names a directory, and is reported as skipped otherwise.
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (directory.isEmpty())
            QSKIP("set ZORVI_SCREENSHOT_DIR to keep pictures of the setup tab");
        Fixture fixture;
        // Both networks are stored before the launch and without a pass phrase, so that the known
        // list has entries to picture.
        fixture.base.delegate.addToKnownList(QStringLiteral("C8:3A:35:5E:B1:02"),
                                             QStringLiteral("Linden Flat"), QStringLiteral("WPA2"),
                                             std::nullopt);
        fixture.base.delegate.addToKnownList(QStringLiteral("60:E3:27:D5:4A:8F"),
                                             QStringLiteral("Café Lumière Free Wi-Fi"),
                                             QStringLiteral("OPEN"), std::nullopt);
        ApplicationLook::apply();
        fixture.launch();
        fixture.window->resize(360, 640);
        const auto shoot = [&](const QString &name) {
            QTest::qWait(30);
            // The names begin with a slash, so the directory is given without one at its end. It
            // must already exist, since saving does not create it and a failed save fails the
            // check.
            QVERIFY(fixture.window->grab().save(directory + name));
        };
        shoot(QStringLiteral("/setup.png"));
        fixture.tapRow(1, 3);
        shoot(QStringLiteral("/setup-sound.png"));
        fixture.stack().pop();
        fixture.tapRow(4, 0);
        shoot(QStringLiteral("/setup-known.png"));
        fixture.top<SavedNetworkListViewController>().enableEdit();
        shoot(QStringLiteral("/setup-known-editing.png"));
        fixture.stack().pop();
        // Opens the help of the third group directly, without a click on its button.
        fixture.setup().GroupHelpDisplay(2);
        shoot(QStringLiteral("/setup-help.png"));
        qApp->setStyleSheet(QString());
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the private slots as tests.
// The class is declared in a source file, so the generated moc code has to be included after it.
QTEST_MAIN(TestSetupViewController)
#include "test_setup_view_controller.moc"
