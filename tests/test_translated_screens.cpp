/*
 * Drives the real main window over a demo world in a chosen language and looks for text that does
 * not fit. A fixture sets up process-wide language, locale and style, builds the window and puts
 * everything back when it goes. One walk goes through the screens in a fixed order and calls a
 * callback at each stop. One test uses that walk to collect clipped texts, another to save
 * pictures. The walk leans on state: each step expects the stack, tab or dialog that the step
 * before left behind. The clipping check itself is first tried on single widgets with known
 * results.
 */
#include "App/MainWindow.h"
#include "Classes/RootViewController.h"
#include "Classes/SavedNetworkListViewController.h"
#include "Classes/SetupViewController.h"
#include "Classes/ShareNetworkViewController.h"
#include "Classes/SingleNetworkViewController.h"
#include "Core/SavedNetworks.h"
#include "Gui/ApplicationLook.h"
#include "Gui/GroupedTableView.h"
#include "Gui/NavigationStack.h"
#include "Gui/QtAlertPresenter.h"
#include "Platform/LocalizedStringTable.h"
#include "support/ClippedText.h"
#include "support/DelegateFixture.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

// Lets a Language be a test data column, which QFETCH reads back by its type.
Q_DECLARE_METATYPE(Language)

// Every screen, its prompts and dialogs in another language: nothing cut off at a phone's width.
class TestTranslatedScreens : public QObject
{
    Q_OBJECT

private:
    // The demo world on a window of the given size, in the language, with a known network that
    // has a date and an ignored one, so that the lists and the detail show all they can.
    struct Fixture
    {
        // The order matters: language and locale come first, so that the launch and the window
        // built later in this body already run under them. The known and the ignored network are
        // likewise in place before the launch. The presenter gets its window before the alerts are
        // pointed at the presenter.
        explicit Fixture(Language language, QSize size) : language(language)
        {
            LocalizedStringTable::use(language);
            // Dates as a German desktop writes them, under German texts.
            if (language == Language::German)
                QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
            base.setDemoWorld();
            base.delegate.addToKnownList(QStringLiteral("E0:28:6D:4B:12:9A"), QStringLiteral("Schmidt-WLAN"),
                                         QStringLiteral("WPA2"), QStringLiteral("hunter22"));
            base.delegate.savedNetworks().ignore(QStringLiteral("3C:A6:2F:91:0E:47"),
                                                 QStringLiteral("FASTNET-7F3A21"), QStringLiteral("WPA2"),
                                                 QStringLiteral("2026-03-04 17:06:07"));
            base.delegate.applicationDidFinishLaunching();
            base.settle();
            ApplicationLook::apply();
            window = std::make_unique<MainWindow>(base.delegate, true);
            presenter.setWindow(window.get());
            base.alerts.display = &presenter;
            window->resize(size);
            window->show();
            base.settle();
            base.runLoop.advance(1.0);
        }

        // Style sheet, language and default locale belong to the whole process, so without this
        // reset the next data row or test would start in this one's language. The body runs before
        // the members are destroyed, so the window still exists here.
        ~Fixture()
        {
            qApp->setStyleSheet(QString());
            LocalizedStringTable::use(Language::English);
            QLocale::setDefault(QLocale::system());
        }

        RootViewController &root() { return *window->rootViewController(); }
        NavigationStack &setupStack() { return *window->setupViewController()->navigationStack(); }

        // Sends a real click near the row's left edge, 8 pixels in and halfway down. The table is
        // looked up in whatever is on top of the setup stack, so pages opened earlier have to be
        // popped first. The short wait lets pending events run.
        void tapSetupRow(int section, int row)
        {
            QWidget *widget = setupStack().top()->findChild<GroupedTableView *>()->rowWidget(section, row);
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
            QTest::qWait(10);
        }

        // The window, and the dialog over it if there is one.
        QList<QWidget *> shown()
        {
            // Gives layouts and paint events time to finish, so that sizes are final before anyone
            // measures or grabs.
            QTest::qWait(20);
            // The window is first and a dialog, if open, is last. The screenshots rely on this
            // order.
            QList<QWidget *> widgets{window.get()};
            if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window.get())
                widgets << modal;
            return widgets;
        }

        // Table rows are counted from the top with the banner rows included, so the list index is
        // shifted by their number: with one banner row, index 2 is row 3. If the name is not in
        // the list nothing is selected, and the caller's check for an open detail fails.
        void openKnownNetwork()
        {
            const QList<SingleNetwork> &list = root().WiFiList();
            for (qsizetype row = 0; row < list.size(); ++row) {
                if (list.at(row).SSID_STR() == u"Schmidt-WLAN")
                    root().selectRow(int(row) + root().bannerRowCount());
            }
        }

        // Members are destroyed in reverse order: the window goes first, then the presenter that
        // points to it, and last the base whose delegate the window was built on.
        Language language;
        DelegateFixture base;
        QtAlertPresenter presenter;
        std::unique_ptr<MainWindow> window;
    };

    // Each screen the user can reach, by name, visited in turn; `look` sees each.
    static void visitEveryScreen(Fixture &fixture, const std::function<void(const QString &)> &look)
    {
        look(QStringLiteral("list"));
        fixture.openKnownNetwork();
        // A failed check here returns from this function alone, not from the test that called it.
        // The caller goes on with the screens seen so far.
        QVERIFY(fixture.root().fruitView());
        look(QStringLiteral("detail"));
        SingleNetworkViewController &detail = *fixture.root().fruitView();
        detail.showDialogActionButtons();
        look(QStringLiteral("manage sheet"));
        // The newest alert is looked up again each time, since every prompt adds its own. It is
        // answered before the next one opens, so that no old sheet is still up when the next
        // screen is looked at.
        fixture.base.alerts.answer(fixture.base.alerts.alerts.last(), 2);
        fixture.base.runLoop.advance(0);
        detail.inputPWD();
        look(QStringLiteral("password prompt"));
        fixture.base.alerts.answer(fixture.base.alerts.alerts.last(), 0);
        fixture.base.runLoop.advance(0);
        detail.joinOther(QString());
        look(QStringLiteral("join other"));
        // This dialog is closed as the active modal widget instead of being answered through the
        // alerts, so it has to be open by now.
        QApplication::activeModalWidget()->close();
        detail.confirmShare();
        look(QStringLiteral("share sheet"));
        fixture.base.alerts.answer(fixture.base.alerts.alerts.last(), 0);
        fixture.base.runLoop.advance(0);
        // The share screen need not be there at once, so this polls until it is on top or the time
        // runs out.
        QTRY_VERIFY(qobject_cast<ShareNetworkViewController *>(fixture.root().navigationStack()->top()));
        look(QStringLiteral("share"));
        // Two pops: the first leaves the share screen, the second the detail, so that the channels
        // open from the list.
        fixture.root().navigationStack()->pop();
        fixture.root().navigationStack()->pop();
        fixture.root().showChannels();
        look(QStringLiteral("channels"));
        fixture.root().navigationStack()->pop();

        fixture.window->tabs()->setCurrentIndex(1);
        look(QStringLiteral("setup"));
        const std::pair<int, int> rows[] = {{1, 2}, {1, 3}, {4, 0}, {4, 1}};
        for (const auto &[section, row] : rows) {
            fixture.tapSetupRow(section, row);
            look(QStringLiteral("setup row %1.%2").arg(section).arg(row));
            // A saved network list has a second look with its edit controls shown, which takes up
            // room of its own, so it is looked at twice.
            if (auto *list = qobject_cast<SavedNetworkListViewController *>(fixture.setupStack().top())) {
                list->enableEdit();
                look(QStringLiteral("setup row %1.%2, editing").arg(section).arg(row));
            }
            // Back to the setup table, where the next tap looks for its row.
            fixture.setupStack().pop();
        }
        for (int tag = 1; tag <= 5; ++tag) {
            fixture.window->setupViewController()->GroupHelpDisplay(tag);
            look(QStringLiteral("setup help %1").arg(tag));
            fixture.setupStack().pop();
        }
        fixture.window->tabs()->setCurrentIndex(2);
        look(QStringLiteral("help"));
        fixture.window->tabs()->setCurrentIndex(3);
        look(QStringLiteral("about"));
    }

private slots:
    // The check itself, on widgets made to fit or not: a check that finds nothing proves nothing.
    void theCheckFindsEachWayATextIsCutOff_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("cut");
        QTest::newRow("label that fits") << "label" << QSize(300, 30) << false;
        QTest::newRow("label too narrow") << "label" << QSize(60, 30) << true;
        QTest::newRow("wrapped label that fits") << "wrapped" << QSize(120, 200) << false;
        QTest::newRow("wrapped label too short") << "wrapped" << QSize(120, 20) << true;
        // There is ample width here, so the ellipsis in the text is what has to give it away.
        QTest::newRow("text cut short") << "elided" << QSize(300, 30) << true;
        QTest::newRow("button that fits") << "button" << QSize(300, 40) << false;
        QTest::newRow("button too narrow") << "button" << QSize(40, 40) << true;
        QTest::newRow("label past its holder's side") << "outside" << QSize(100, 30) << true;
    }

    void theCheckFindsEachWayATextIsCutOff()
    {
        QFETCH(QString, widget);
        QFETCH(QSize, size);
        QFETCH(bool, cut);
        QWidget holder;
        holder.resize(400, 300);
        const QString text = QStringLiteral("Automatisch verbinden");
        QWidget *shown = nullptr;
        if (widget == u"button") {
            shown = new QPushButton(text, &holder);
        } else {
            auto *label =
                new QLabel(widget == u"elided" ? QStringLiteral("Automatisch ver…") : text, &holder);
            label->setWordWrap(widget == u"wrapped");
            shown = label;
        }
        // The "outside" label starts at 350 and is 100 wide, so it ends at 450, 50 pixels past its
        // 400 pixel holder.
        shown->setGeometry(QRect(widget == u"outside" ? QPoint(350, 0) : QPoint(), size));
        // Shown after the child is made: a child added to a visible parent stays hidden until it
        // is shown itself.
        holder.show();
        QCOMPARE(!clippedTexts(&holder).isEmpty(), cut);
    }

    void noTextIsCutOffAtAPhonesWidth_data()
    {
        QTest::addColumn<Language>("language");
        // Forty per cent longer than English: what fits this fits most languages.
        QTest::newRow("long pseudo texts") << Language::Pseudo;
        QTest::newRow("German") << Language::German;
    }

    void noTextIsCutOffAtAPhonesWidth()
    {
        QFETCH(Language, language);
        Fixture fixture(language, QSize(360, 720));
        // Findings are gathered instead of failing at the first, so one run lists every clipped
        // text with its screen.
        QStringList clipped;
        int screens = 0;
        visitEveryScreen(fixture, [&](const QString &screen) {
            ++screens;
            for (QWidget *widget : fixture.shown()) {
                for (const QString &line : clippedTexts(widget))
                    clipped << screen + QStringLiteral(": ") + line;
            }
        });
        // Guards against a walk that stopped early and so found nothing. A full walk makes 20
        // stops, plus one for each saved network list in edit mode.
        QVERIFY(screens > 15);
        // One warning each: a failure message has room for a few lines only.
        for (const QString &line : clipped)
            qWarning("%s", qPrintable(line));
        QVERIFY2(clipped.isEmpty(),
                 qPrintable(QStringLiteral("%1 texts cut off, listed above").arg(clipped.size())));
    }

    void screenshots_data() { noTextIsCutOffAtAPhonesWidth_data(); }

    // Pictures to look at: every screen at a phone's and a laptop's width.
    void screenshots()
    {
        QFETCH(Language, language);
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (directory.isEmpty())
            QSKIP("set ZORVI_SCREENSHOT_DIR to keep pictures of the translated screens");
        // Each size gets a fresh fixture, destroyed at the end of its turn, so the walk starts
        // from the same state both times.
        for (const QSize size : {QSize(360, 720), QSize(1280, 900)}) {
            Fixture fixture(language, size);
            const QString suffix = QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
            visitEveryScreen(fixture, [&](const QString &screen) {
                const QList<QWidget *> widgets = fixture.shown();
                QPixmap picture = widgets.first()->grab();
                if (widgets.size() > 1) {
                    // Grabbing the window leaves out a separate dialog, so it is painted on top at
                    // its offset on the screen: a window at (100, 50) and a dialog at (130, 250)
                    // put it at (30, 200).
                    QPainter painter(&picture);
                    painter.drawPixmap(widgets.last()->mapToGlobal(QPoint()) -
                                           widgets.first()->mapToGlobal(QPoint()),
                                       widgets.last()->grab());
                }
                // Makes the screen's name fit for a file: "setup row 4.0, editing" becomes
                // "setup-row-4-0-editing".
                QString name = screen;
                name.replace(u' ', u'-').replace(u'.', u'-').remove(u',');
                // Saving does not create the directory, so a missing one fails here. The check
                // leaves just this callback, and the walk goes on to the next screen.
                QVERIFY(
                    picture.save(directory + u'/' + LanguageChoice::code(language) + u'-' + name + suffix));
            });
        }
    }
};

// Widgets need a full QApplication, which this main function creates.
QTEST_MAIN(TestTranslatedScreens)
#include "test_translated_screens.moc"
