/*
 * Drives the real main window over a small simulated world and checks what its accessibility tree
 * and its drawn pixels offer. Fixture builds the world, the saved lists and the window. open()
 * then walks that window to one named screen and returns the widget to inspect, or null if the
 * screen never came. One table of screen names feeds three checks: names of controls, their size,
 * and text contrast. The remaining tests look at single screens and compare exact words.
 * Accessibility has to be switched on once, in initTestCase(), before a tree is read.
 */
#include "App/MainWindow.h"
#include "Classes/NetworkListModel.h"
#include "Classes/RootViewController.h"
#include "Classes/SetupViewController.h"
#include "Classes/SingleNetworkViewController.h"
#include "Gui/ApplicationLook.h"
#include "Gui/GroupedTableView.h"
#include "Gui/NavigationStack.h"
#include "Gui/QtAlertPresenter.h"
#include "Platform/LocalizedStringTable.h"
#include "support/AccessibleTree.h"
#include "support/DelegateFixture.h"
#include "support/LaunchedWindow.h"
#include "support/WorldNetwork.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>

#include <algorithm>
#include <cmath>

// Every screen as a screen reader finds it: each control named by what it does, no container
// taken for a window, sliders with their value and range, and network rows that say all the
// pictures say.
class TestAccessibleTree : public QObject
{
    Q_OBJECT

private:
    static constexpr auto linkedMac = "AA:00:00:00:00:01";

    // A launched window over a known world, already connected to the stronger of two networks that
    // share a name. Each test builds its own, so no state passes from one to the next.
    struct Fixture
    {
        Fixture()
        {
            // The four strengths are spread so that the rows show different signal steps: -45
            // gives 5 of 5, -65 gives 4, -80 gives 3 and -97 gives 1. Changing one of them changes
            // the texts expected in aNetworkRowSaysWhatItsPicturesShow().
            base.setWorld({worldNetwork(QStringLiteral("Linden Flat"), QStringLiteral("aa:00:00:00:00:01"),
                                        -45, QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right"))),
                           worldNetwork(QStringLiteral("Linden Flat"), QStringLiteral("aa:00:00:00:00:02"),
                                        -80, QStringLiteral("WPA2"), withPassphrase(QStringLiteral("right"))),
                           worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:03"), -65,
                                        QStringLiteral("OPEN")),
                           worldNetwork(QStringLiteral("Old Mill"), QStringLiteral("aa:00:00:00:00:04"), -97,
                                        QStringLiteral("WEP"))});
            // Only the first of the two Linden Flat networks is made known, so that the word
            // "known" has to follow the MAC address and not the name.
            base.delegate.addToKnownList(QString::fromLatin1(linkedMac), QStringLiteral("Linden Flat"),
                                         QStringLiteral("WPA2"), QStringLiteral("right"));
            // Gives the ignored list a row to show. Its address is not among the networks of the
            // world, so it hides none of them.
            base.database.exec(
                QStringLiteral("insert into ignore_list values "
                               "('AA:00:00:00:00:09', 'Next Door', 'WPA2', '', '2026-12-01 10:00:00')"));
            // The lists are filled before the launch, while the connection is set after it, so the
            // window has to take up the change while it is already showing.
            window = launchedWindow(base);
            base.delegate.setConnectionStatus(QStringLiteral("YES"));
            base.delegate.setConnectedSSID(QStringLiteral("Linden Flat"), QString::fromLatin1(linkedMac));
            // The presenter needs the window before it becomes the display of the recorded alerts.
            // Through it an alert turns into a real dialog, which openDialog() can then find.
            alerts.setWindow(window.get());
            base.alerts.display = &alerts;
        }

        RootViewController &root() { return *window->rootViewController(); }
        NavigationStack &setupStack() { return *window->setupViewController()->navigationStack(); }

        // Opens the setup row as Enter on it would.
        void openSetupRow(int section, int row)
        {
            // The setup tab comes first, since the key press is meant for a row that is on show.
            // The row is looked up in the screen on top of the setup stack, so the section and row
            // numbers hold only while the stack is at its first screen.
            window->tabs()->setCurrentIndex(1);
            QWidget *widget = setupStack().top()->findChild<GroupedTableView *>()->rowWidget(section, row);
            QTest::keyClick(widget, Qt::Key_Return);
        }

        // Members are built in this order and destroyed in reverse, so the delegate and database
        // in base outlive the window launched from them.
        DelegateFixture base;
        std::unique_ptr<MainWindow> window;
        QtAlertPresenter alerts;
    };

    // The WCAG contrast ratio of two colours.
    static double contrast(QRgb first, QRgb second)
    {
        // Relative luminance from 0 for black to 1 for white. Each channel is scaled to 0..1 and
        // its gamma curve undone before the weighted sum, with a straight line for the darkest
        // values.
        const auto luminance = [](QRgb colour) {
            const auto channel = [](int value) {
                const double v = value / 255.0;
                return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
                   0.0722 * channel(qBlue(colour));
        };
        // The added 0.05 keeps the divisor above zero for black. Black on white gives 1.05 / 0.05
        // = 21, equal colours give 1, and dividing the larger by the smaller makes the order of
        // the arguments irrelevant.
        const double a = luminance(first) + 0.05;
        const double b = luminance(second) + 0.05;
        return std::max(a, b) / std::min(a, b);
    }

    // Gives the first visible dialog among the top-level widgets, or null. Hidden dialogs are
    // passed over because one that was closed may still exist. Callers poll this, as an alert can
    // appear some turns of the event loop after the call that raised it.
    static QDialog *openDialog()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // The look is applied before any window exists, so that the sizes and colours measured
        // later are those of the application.
        ApplicationLook::apply();
        QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        // Normally an assistive tool turns accessibility on. No such tool runs during the test, so
        // it is forced on here.
        platform->setActive(true);
    }

    void everyScreenNamesItsControls_data()
    {
        QTest::addColumn<QString>("screen");
        // Each name has to match a branch of open(), apart from "list", which is the window as
        // launched. A misspelt name would match no branch either and would quietly test the list
        // again.
        for (const char *screen :
             {"list", "channels", "detail", "setup", "action", "sound", "known", "ignored", "help of a group",
              "legend", "about", "prompt", "joining", "sheet", "share sheet", "share"})
            QTest::newRow(screen) << screen;
    }

    void everyScreenNamesItsControls()
    {
        QFETCH(QString, screen);
        Fixture fixture;
        QWidget *root = open(fixture, screen);
        QVERIFY(root);
        // Lets pending layout and paint events run, so that the tree is read from the finished
        // screen.
        QApplication::processEvents();
        const QStringList faults = AccessibleTree::faults(root);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

private:
    // Opens the screen as a person would and gives the window, or the alert, it is in.
    static QWidget *open(Fixture &fixture, const QString &screen)
    {
        // The main window is the answer for screens shown inside it. The alert screens replace it
        // with their dialog, and a screen that did not come replaces it with null.
        QWidget *root = fixture.window.get();
        if (screen == u"detail") {
            fixture.root().selectRow(0);
        } else if (screen == u"channels") {
            fixture.root().showChannels();
        } else if (screen == u"setup") {
            fixture.window->tabs()->setCurrentIndex(1);
        } else if (screen == u"action" || screen == u"sound") {
            // Both rows lie in section 1 of the setup table, action at row 2 and sound at row 3.
            // Moving a row there means changing these numbers.
            fixture.openSetupRow(1, screen == u"action" ? 2 : 3);
        } else if (screen == u"known" || screen == u"ignored") {
            fixture.openSetupRow(4, screen == u"known" ? 0 : 1);
        } else if (screen == u"help of a group") {
            fixture.window->tabs()->setCurrentIndex(1);
            // Space presses the button as a keyboard user would. findChild() gives one button of
            // that name, so the help of a single group stands for them all.
            QTest::keyClick(fixture.setupStack().top()->findChild<QWidget *>(QStringLiteral("HelpButton")),
                            Qt::Key_Space);
        } else if (screen == u"legend" || screen == u"about") {
            fixture.window->tabs()->setCurrentIndex(screen == u"legend" ? 2 : 3);
        } else if (screen == u"share") {
            // Sharing runs through a confirmation: the alert is raised, its button 0 is answered,
            // and advancing the run loop by nothing delivers what is already due. The share screen
            // is there once the stack is three deep: list, detail, share.
            fixture.root().selectRow(0);
            fixture.root().fruitView()->confirmShare();
            fixture.base.alerts.answer(fixture.base.alerts.alerts.last(), 0);
            fixture.base.runLoop.advance(0);
            // None when the code did not come: the caller fails on it.
            if (!QTest::qWaitFor([&] { return fixture.root().navigationStack()->depth() == 3; }))
                root = nullptr;
        } else if (screen == u"prompt" || screen == u"joining" || screen == u"sheet" ||
                   screen == u"share sheet") {
            // These four screens are dialogs raised from the detail screen of the first row, so
            // that screen has to be opened first.
            fixture.root().selectRow(0);
            SingleNetworkViewController &detail = *fixture.root().fruitView();
            if (screen == u"sheet") {
                detail.showDialogActionButtons();
            } else if (screen == u"share sheet") {
                detail.confirmShare();
            } else {
                // "prompt" stops at the pass phrase alert. "joining" goes one step on by answering
                // it with button 1, after which the dialog awaited below is the one for the join.
                detail.inputPWD();
                if (screen == u"joining") {
                    fixture.base.alerts.answer(fixture.base.alerts.alerts.last(), 1);
                    fixture.base.runLoop.advance(0);
                }
            }
            // None when the alert did not come: the caller fails on it.
            root = QTest::qWaitFor([] { return openDialog() != nullptr; }) ? openDialog() : nullptr;
        }
        return root;
    }

private slots:

    // In the phone-sized window every control a finger takes is at least 44 by 44.
    void everyControlIsAFingersSize_data() { everyScreenNamesItsControls_data(); }

    void everyControlIsAFingersSize()
    {
        QFETCH(QString, screen);
        Fixture fixture;
        // The sizes measured below mean something only at the phone's dimensions, so a different
        // launch size fails here at once.
        QCOMPARE(fixture.window->size(), QSize(360, 640));
        QWidget *root = open(fixture, screen);
        QVERIFY(root);
        QStringList small;
        AccessibleTree::walk(root, [&](QAccessibleInterface *element) {
            auto *widget = qobject_cast<QWidget *>(element->object());
            // The entry field's clear button lies inside the field, which is the finger's target.
            if (widget && qobject_cast<QLineEdit *>(widget->parentWidget()))
                return;
            // The role decides what counts as a control, so labels, pictures and containers may be
            // smaller.
            const QAccessible::Role role = element->role();
            const bool control = role == QAccessible::Button || role == QAccessible::CheckBox ||
                                 role == QAccessible::RadioButton || role == QAccessible::Slider ||
                                 role == QAccessible::PageTab;
            // A page tab is drawn by its bar, not a widget of its own.
            const QSize size = widget ? widget->size() : element->rect().size();
            // Both sides must reach 44: a button of 60 by 40 is listed. The faults are collected,
            // so one run names each control that is too small.
            if (control && (size.width() < 44 || size.height() < 44))
                small << QStringLiteral("%1 %2x%3")
                             .arg(AccessibleTree::describe(element))
                             .arg(size.width())
                             .arg(size.height());
        });
        QVERIFY2(small.isEmpty(), qPrintable(small.join(u'\n')));
    }

    // Every text on every screen, as drawn: its colour against the colour around it at 4.5:1,
    // 3:1 for large text, measured from the pixels of the screen.
    void everyTextReadsAtAA_data() { everyScreenNamesItsControls_data(); }

    void everyTextReadsAtAA()
    {
        QFETCH(QString, screen);
        Fixture fixture;
        QWidget *root = open(fixture, screen);
        QVERIFY(root);
        QApplication::processEvents();
        // The picture is taken once, and the labels are then measured by their place in it. This
        // catches colours that come from a style or a parent, which the label's own palette would
        // not tell.
        const QImage picture = root->grab().toImage();
        QStringList low;
        // Counts the labels really measured, so that a screen on which all were skipped cannot
        // pass.
        int measured = 0;
        for (QLabel *label : root->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(root) || label->text().trimmed().isEmpty() || label->width() < 4)
                continue;
            // What is in view of it: a label scrolled out of its page is drawn by nothing.
            const QRect inView = label->visibleRegion().boundingRect();
            // Moves the visible part of the label into the coordinates of the picture and cuts it
            // to the picture's edges, so pixel() is never asked for a point outside. A label fully
            // out of view gives an empty area and no counts.
            const QRect area =
                QRect(label->mapTo(root, inView.topLeft()), inView.size()).intersected(picture.rect());
            QHash<QRgb, int> counts;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    ++counts[picture.pixel(x, y)];
            if (counts.isEmpty())
                continue;
            // The colour that fills the most pixels is taken as the background, since letters
            // cover less of a label than the space around them.
            const QRgb background =
                std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                    return a.second < b.second;
                })->first;
            // Smoothed letter edges give many shades between text and background. The shade
            // furthest from the background stands for the text colour, so the best ratio counts
            // and not the average. A label of one single colour stays at 1 and fails.
            double best = 1;
            for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it)
                best = std::max(best, contrast(*it, background));
            const QFont font = label->font();
            // Large means 24 pixels, or 19 when bold. A font sized in points reports -1 pixels, so
            // it falls under the stricter 4.5.
            const bool large = font.pixelSize() >= 24 || (font.bold() && font.pixelSize() >= 19);
            ++measured;
            if (best < (large ? 3.0 : 4.5))
                low << QStringLiteral("%1 \"%2\" %3:1")
                           .arg(label->objectName(), label->text().left(30))
                           .arg(best, 0, 'f', 2);
        }
        QVERIFY(measured > 0);
        QVERIFY2(low.isEmpty(), qPrintable(low.join(u'\n')));
    }

    void theHeaderButtonsSayWhatTheyDo()
    {
        Fixture fixture;
        QVERIFY(
            AccessibleTree::find(fixture.window.get(), QAccessible::Button, QStringLiteral("Scan again")));
        QVERIFY(AccessibleTree::find(fixture.window.get(), QAccessible::List, QStringLiteral("Networks")));
        // Opening a row swaps the header's buttons, so the same window is searched again for the
        // names of the detail screen.
        fixture.root().selectRow(0);
        QVERIFY(AccessibleTree::find(fixture.window.get(), QAccessible::Button, QStringLiteral("Back")));
        QVERIFY(AccessibleTree::find(fixture.window.get(), QAccessible::Button,
                                     QStringLiteral("Manage this network")));
    }

    // Two networks of one name sound different, and each says what its pictures show.
    void aNetworkRowSaysWhatItsPicturesShow()
    {
        Fixture fixture;
        QAccessibleInterface *list =
            AccessibleTree::find(fixture.window.get(), QAccessible::List, QStringLiteral("Networks"));
        QVERIFY(list);
        QStringList names;
        // Only list items are gathered, so other children of the list do not disturb the
        // comparison. The expected order runs from the strongest signal to the weakest, which
        // differs from the order in which the world was set.
        for (int index = 0; index < list->childCount(); ++index) {
            QAccessibleInterface *item = list->child(index);
            if (item->role() == QAccessible::ListItem)
                names << item->text(QAccessible::Name) + QStringLiteral(" | ") +
                             item->text(QAccessible::Description);
        }
        QCOMPARE(
            names,
            (QStringList{
                "Linden Flat, WPA2, signal 5 of 5, known, connected | MAC: AA:00:00:00:00:01  Channel: 6",
                "Cafe, OPEN, signal 4 of 5 | MAC: AA:00:00:00:00:03  Channel: 6",
                "Linden Flat, WPA2, signal 3 of 5 | MAC: AA:00:00:00:00:02  Channel: 6",
                "Old Mill, WEP, signal 1 of 5 | MAC: AA:00:00:00:00:04  Channel: 6",
            }));
    }

    // The code is a picture a screen reader names; the words beside it are read as shown.
    void theShareScreenSaysWhatItsCodeIs()
    {
        Fixture fixture;
        QWidget *window = open(fixture, QStringLiteral("share"));
        QVERIFY(window);
        QAccessibleInterface *share =
            AccessibleTree::find(window, QAccessible::Button, localizedString("shareButtonKey"));
        QVERIFY(!share); // the detail screen is out of sight
        QVERIFY(AccessibleTree::find(window, QAccessible::Graphic,
                                     localizedString("shareCodeNameKey") + QStringLiteral(" Linden Flat")));
        QVERIFY(AccessibleTree::find(window, QAccessible::StaticText, QStringLiteral("right")));
        // Back on the detail screen the same search succeeds, which shows that the button was
        // missing above because its screen was covered and not because its name was wrong.
        fixture.root().navigationStack()->pop();
        QVERIFY(AccessibleTree::find(window, QAccessible::Button, localizedString("shareButtonKey")));
    }

    void theDetailPictureSaysWhatTheRowSays()
    {
        Fixture fixture;
        fixture.root().selectRow(0);
        // Searched by the start of the name, then compared in full, so that a failure shows the
        // words that differ.
        QAccessibleInterface *picture = AccessibleTree::find(fixture.window.get(), QAccessible::Graphic,
                                                             QStringLiteral("Linden Flat, WPA2"));
        QVERIFY(picture);
        QCOMPARE(picture->text(QAccessible::Name),
                 QStringLiteral("Linden Flat, WPA2, signal 5 of 5, known, connected"));
    }

    // The joining alert tells its step as busy, first the join, then the internet check, through
    // the button a screen reader is on.
    void theJoiningAlertTellsItsStepAndIsBusy()
    {
        Fixture fixture;
        fixture.root().selectRow(0);
        fixture.root().fruitView()->inputPWD();
        const auto prompt = fixture.base.alerts.alerts.last();
        prompt->typed = QStringLiteral("right");
        fixture.base.alerts.answer(prompt, 1);
        fixture.base.runLoop.advance(0);
        QTRY_VERIFY(openDialog());
        QDialog *dialog = openDialog();
        // Both elements are kept across the change of step below. They must still be valid and
        // carry the new words, so the dialog has to be updated in place and not replaced by
        // another.
        QAccessibleInterface *cancel =
            AccessibleTree::find(dialog, QAccessible::Button, localizedString("CancelButtonKey"));
        QVERIFY(cancel);
        QCOMPARE(cancel->text(QAccessible::Description), QStringLiteral("Connecting to Linden Flat\u2026"));
        QAccessibleInterface *busy = AccessibleTree::find(dialog, QAccessible::Animation, QString());
        QVERIFY(busy);
        QVERIFY(busy->state().busy);

        // Settling completes the join but leaves the internet check open, which is why the alert
        // still stands and is still busy.
        fixture.base.settle();
        QCOMPARE(cancel->text(QAccessible::Description), localizedString("checkingInternetMsgKey"));
        QCOMPARE(busy->text(QAccessible::Name), localizedString("checkingInternetMsgKey"));
        QVERIFY(busy->state().busy);
    }

    // A finished scan says its count without taking the keyboard off the row.
    void aFinishedScanSaysItsCount()
    {
        Fixture fixture;
        QWidget *before = fixture.window->focusWidget();
        QVERIFY(before);
        fixture.root().reloadTableDataByButton();
        fixture.base.settle();
        QAccessibleInterface *told =
            AccessibleTree::find(fixture.window.get(), QAccessible::Notification, QString());
        QVERIFY(told);
        // Four is the size of the world: the two networks of one name count separately, and the
        // ignored one is not in range.
        QCOMPARE(told->text(QAccessible::Name), QStringLiteral("4 networks"));
        QCOMPARE(fixture.window->focusWidget(), before);
    }

    // Each picture of the legend is named by the line beside it.
    void theLegendPicturesAreNamed()
    {
        Fixture fixture;
        fixture.window->tabs()->setCurrentIndex(2);
        int pictures = 0;
        AccessibleTree::walk(fixture.window.get(), [&](QAccessibleInterface *element) {
            if (element->role() != QAccessible::Graphic)
                return;
            ++pictures;
            // Inside the lambda a failed check leaves only the lambda. The failure is recorded and
            // the test goes on to the count below.
            QVERIFY2(!element->text(QAccessible::Name).isEmpty(),
                     qPrintable(AccessibleTree::describe(element)));
        });
        // The lower bound keeps the test from passing when the walk meets no pictures.
        QVERIFY(pictures >= 8);
    }
};

QTEST_MAIN(TestAccessibleTree)
#include "test_accessible_tree.moc"
