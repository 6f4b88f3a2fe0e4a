/*
 * Opens the main window on a DelegateFixture, switches to a tab and compares what its widgets show
 * with the string table, the image resources and BuildSettings. Widgets are found by object name,
 * so the names in the test rows have to follow the layouts. Effects outside the window are read
 * from the fixture: its analytics list the reported pages, and its URL opener lists the opened
 * addresses. The test of the driver texts builds an AboutViewController without a window, because
 * it needs platform services of its own.
 */
#include "App/MainWindow.h"
#include "Classes/AboutViewController.h"
#include "Classes/HelpViewController.h"
#include "Core/BuildSettings.h"
#include "Gui/ApplicationLook.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

// The help and about tabs in the window: their texts, pictures, page views and addresses.
class TestHelpAndAbout : public QObject
{
    Q_OBJECT

private:
    // The same index serves tabs()->setCurrentIndex() and tabContent(), so a change in the order
    // of the tabs has to be made here too.
    static constexpr int helpTab = 2;
    static constexpr int aboutTab = 3;

    struct Fixture
    {
        // Runs after both members are built. The window has to be shown because isVisible() is
        // false for any widget inside a hidden one.
        Fixture() { window.show(); }
        QWidget *tab(int index) { return window.tabContent(index); }
        // Must stay declared above the window, which is built from its delegate. Members are
        // destroyed in reverse order, so the window also goes before the delegate it uses.
        DelegateFixture base;
        MainWindow window{base.delegate, true};
    };

    // Ends the whole program when the name is missing, so callers may use the result without a
    // check. Tests that take the name from a row call findChild() and QVERIFY themselves, which
    // fails only that row.
    template <typename Widget> static Widget *child(QWidget *screen, const char *name)
    {
        auto *found = screen->findChild<Widget *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    // Rows of two text columns, each row named after its first cell.
    template <std::size_t N>
    static void addRows(const char *first, const char *second, const char *const (&rows)[N][2])
    {
        QTest::addColumn<QString>(first);
        QTest::addColumn<QString>(second);
        // The first cell is both the row's name and its value. Both cells are read as Latin-1, so
        // they should stay plain ASCII.
        for (const auto &[one, two] : rows)
            QTest::newRow(one) << QString::fromLatin1(one) << QString::fromLatin1(two);
    }

private slots:
    void everyLegendLabelHasTheTextOfItsKey_data()
    {
        // Labels and keys are looked up letter for letter, so a spelling such as
        // titleNetworkStrenghth or detailSecureKnownConnecte can only change together with the
        // layout or the string table. The key cannot be derived from the label: titleOpenKnown
        // goes with titleOpenKnownNetworkMsgKey.
        const char *const rows[][2] = {
            {"titleGroup1", "titleGroup1MsgKey"},
            {"titleGroup2", "titleGroup2MsgKey"},
            {"titleOpenNetwork", "titleOpenNetworkMsgKey"},
            {"detailOpenNetwork", "detailOpenNetworkMsgKey"},
            {"titleOpenConnected", "titleOpenConnectedMsgKey"},
            {"detailOpenConnected", "detailOpenConnectedMsgKey"},
            {"titleSecureNetwork", "titleSecureNetworkMsgKey"},
            {"detailSecureNetwork", "detailSecureNetworkMsgKey"},
            {"titleSecureConnected", "titleSecureConnectedMsgKey"},
            {"detailSecureConnected", "detailSecureConnectedMsgKey"},
            {"titleAdHocNetwork", "titleAdHocNetworkMsgKey"},
            {"detailAdHocNetwork", "detailAdHocNetworkMsgKey"},
            {"titleNetworkStrenghth", "titleNetworkStrenghthMsgKey"},
            {"detailNetworkStrength", "detailNetworkStrenghthMsgKey"},
            {"titleOpenKnown", "titleOpenKnownNetworkMsgKey"},
            {"detailOpenKnown", "detailOpenKnownNetworkMsgKey"},
            {"titleOpenKnownConnected", "titleOpenKnownConnectedMsgKey"},
            {"detailOpenKnownConnected", "detailOpenKnownConnectedMsgKey"},
            {"titleSecureKnown", "titleSecureKnownNetworkMsgKey"},
            {"detailSecureKnown", "detailSecureKnownNetworkMsgKey"},
            {"titleSecureKnownConnected", "titleSecureKnownConnectedMsgKey"},
            {"detailSecureKnownConnecte", "detailSecureKnownConnectedMsgKey"},
        };
        addRows("label", "key", rows);
    }

    void everyLegendLabelHasTheTextOfItsKey()
    {
        QFETCH(QString, label);
        QFETCH(QString, key);
        Fixture fixture;
        // Needed for the visibility check below, since the widgets on a tab that is not current
        // are hidden.
        fixture.window.tabs()->setCurrentIndex(helpTab);
        const auto *shown = fixture.tab(helpTab)->findChild<QLabel *>(label);
        QVERIFY(shown);
        const QString text = localizedString(key.toLatin1().constData());
        // Without this, a missing text and a blank label could be equal and the comparison would
        // pass.
        QVERIFY(!text.isEmpty());
        QCOMPARE(shown->text(), text);
        QVERIFY(shown->isVisible());
        QCOMPARE(fixture.tab(helpTab)->windowTitle(), localizedString("helpKey"));
    }

    void everyLegendEntryShowsThePictureOfItsCase_data()
    {
        // Each image label is paired with the file name expected both in its "picture" property
        // and under :/images/.
        const char *const rows[][2] = {
            {"imgOpenNetwork", "unlock.png"},          {"imgOpenConnected", "unlock_in.png"},
            {"imgSecureNetwork", "lock.png"},          {"imgSecureConnected", "lock_in.png"},
            {"imgAdHocNetwork", "open_attention.png"}, {"imgNetworkStrength1", "wifi1.png"},
            {"imgNetworkStrength2", "wifi2.png"},      {"imgNetworkStrength3", "wifi3.png"},
            {"imgNetworkStrength4", "wifi4.png"},      {"imgNetworkStrength5", "wifi5.png"},
            {"imgOpenKnown", "open_known.png"},        {"imgOpenKnownConnected", "open_known_connected.png"},
            {"imgSecureKnown", "loc_known.png"},       {"imgSecureKnownConnected", "loc_known_connected.png"},
        };
        addRows("image", "picture", rows);
    }

    void everyLegendEntryShowsThePictureOfItsCase()
    {
        QFETCH(QString, image);
        QFETCH(QString, picture);
        Fixture fixture;
        fixture.window.tabs()->setCurrentIndex(helpTab);
        const auto *shown = fixture.tab(helpTab)->findChild<QLabel *>(image);
        QVERIFY(shown);
        // Checks the name the label was given. The comparison after it checks the pixels, so a
        // label with the right name and another picture fails as well.
        QCOMPARE(shown->property("picture").toString(), picture);
        // A misspelt name in the layout would leave an empty square.
        QCOMPARE(shown->pixmap().toImage(),
                 QIcon(QStringLiteral(":/images/") + picture).pixmap(30, 30).toImage());
        // If the resource itself were missing, both sides of the comparison above would be null
        // images and count as equal.
        QVERIFY(!shown->pixmap().isNull());
    }

    void aTabReportsItsPageViewOnceWhenFirstShown_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("page");
        QTest::newRow("help") << helpTab << QStringLiteral("/app/iphone/zorvi/3.0/HelpView");
        QTest::newRow("about") << aboutTab << QStringLiteral("/app/iphone/zorvi/3.0/AboutView");
    }

    void aTabReportsItsPageViewOnceWhenFirstShown()
    {
        QFETCH(int, tab);
        QFETCH(QString, page);
        Fixture fixture;
        // Opening the window must not report the page yet; the report belongs to the first time
        // its tab is shown.
        QVERIFY(!fixture.base.analytics.pages.contains(page));
        fixture.window.tabs()->setCurrentIndex(tab);
        // Leaves the tab and comes back, so the page is shown twice while its count has to stay at
        // 1.
        fixture.window.tabs()->setCurrentIndex(0);
        fixture.window.tabs()->setCurrentIndex(tab);
        QCOMPARE(fixture.base.analytics.pages.count(page), 1);
        QCOMPARE(fixture.base.analytics.dispatchPeriod, 10);
    }

    void aRefusedPageViewIsOneLogLineAndThePageShowsAllTheSame_data()
    {
        // Shares the rows of the test for accepted page views. The refusal test fetches only the
        // tab and leaves the page column alone.
        aTabReportsItsPageViewOnceWhenFirstShown_data();
    }

    // Decoded once the first frame is out, yet the desktop has it as soon as the window is up.
    void theWindowHasItsIconOnceItHasPainted()
    {
        DelegateFixture base;
        MainWindow window(base.delegate, true);
        // Shows that the icon is not there from the start; without this the wait below could pass
        // without proving anything about when it arrives.
        QVERIFY(window.windowIcon().isNull());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The icon may come some time after the window is exposed, so this keeps the event loop
        // running and asks again until it is there or the time is up.
        QTRY_VERIFY(!window.windowIcon().isNull());
        // value(0) gives an invalid size when the icon has no sizes, so the comparison fails
        // instead of reading past the end of a list.
        QCOMPARE(window.windowIcon().availableSizes().value(0), QSize(256, 256));
    }

    void aRefusedPageViewIsOneLogLineAndThePageShowsAllTheSame()
    {
        QFETCH(int, tab);
        DelegateFixture base;
        // Set before the window is built, so that no page view gets through. The Fixture struct
        // would not do here, as it builds and shows its window at once.
        base.analytics.refuse = true;
        MainWindow window(base.delegate, true);
        window.show();
        // Starts only after the window is shown, so a refusal logged for the tab it opens on is
        // not counted with this tab's.
        LogCapture log;
        window.tabs()->setCurrentIndex(tab);
        window.tabs()->setCurrentIndex(0);
        window.tabs()->setCurrentIndex(tab);
        // The whole list is compared: one line, although the tab is shown twice, so a refused page
        // view is not tried or logged again on the second showing.
        QCOMPARE(log.lines(), QStringList{"Page view not reported: refused by the test"});
        QVERIFY(!window.tabContent(tab)->windowTitle().isEmpty());
    }

    void eachButtonOpensItsOwnPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QUrl>("address");
        // The row is called donation, but the button and its text go by homePage and
        // HomePageTitleMsgKey; the address is what ties them to the donation page.
        QTest::newRow("donation") << QStringLiteral("homePage") << QStringLiteral("HomePageTitleMsgKey")
                                  << QUrl(QString::fromUtf8(BuildSettings::donationUrl));
        QTest::newRow("support") << QStringLiteral("supportPage") << QStringLiteral("SupportPageTitleMsgKey")
                                 << QUrl(QString::fromUtf8(BuildSettings::supportUrl));
        QTest::newRow("contribution")
            << QStringLiteral("contributePage") << QStringLiteral("ContributePageTitleMsgKey")
            << QUrl(QString::fromUtf8(BuildSettings::contributionUrl));
    }

    void eachButtonOpensItsOwnPage()
    {
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(QUrl, address);
        // Three different addresses, or the test could not tell the buttons apart.
        QCOMPARE(QSet<QString>({QString::fromUtf8(BuildSettings::donationUrl),
                                QString::fromUtf8(BuildSettings::supportUrl),
                                QString::fromUtf8(BuildSettings::contributionUrl)})
                     .size(),
                 3);
        Fixture fixture;
        fixture.window.tabs()->setCurrentIndex(aboutTab);
        auto *pressed = fixture.tab(aboutTab)->findChild<QPushButton *>(button);
        QVERIFY(pressed);
        QCOMPARE(pressed->text(), localizedString(key.toLatin1().constData()));
        QTest::mouseClick(pressed, Qt::LeftButton);
        // Comparing the whole list means that one click opens exactly one address. A button wired
        // twice, or to another page, fails here.
        QCOMPARE(fixture.base.urlOpener.opened, QList<QUrl>{address});
        QVERIFY(address.isValid());
        QCOMPARE(address.scheme(), QStringLiteral("https"));
    }

    void theAboutPageSaysWhatRuns_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("simulated");
        QTest::newRow("simulated radio") << QStringLiteral("/usr/lib/zorvi/drivers/libzorvi-driver-sim.so")
                                         << localizedString("aboutSimulatedDriverMsgKey") << true;
        QTest::newRow("NetworkManager")
            << QStringLiteral("/usr/lib/zorvi/drivers/libzorvi-driver-networkmanager.so")
            << localizedString("aboutNetworkManagerDriverMsgKey") << false;
        QTest::newRow("wpa_supplicant")
            << QStringLiteral("/usr/lib/zorvi/drivers/libzorvi-driver-wpasupplicant.so")
            << localizedString("aboutWpaSupplicantDriverMsgKey") << false;
        // The file name contains that of the simulated driver but goes on with ".old". It has to
        // be shown as it is, without the simulation notice, so a match on part of the name is not
        // enough.
        QTest::newRow("a plugin of the user's") << QStringLiteral("/home/me/libzorvi-driver-sim.so.old")
                                                << QStringLiteral("libzorvi-driver-sim.so.old") << false;
        QTest::newRow("a name that looks like markup")
            << QStringLiteral("/tmp/<img src=x>.so") << QStringLiteral("<img src=x>.so") << false;
    }

    void theAboutPageSaysWhatRuns()
    {
        QFETCH(QString, library);
        QFETCH(QString, driver);
        QFETCH(bool, simulated);
        DelegateFixture base;
        // A separate set of services with only the driver library changed. The delegate below is
        // built from it, while the fixture stays in place for as long as the test uses its other
        // services.
        PlatformServices platform = base.delegate.platform();
        platform.driverLibrary = library;
        UITableViewExAppDelegate delegate(platform);
        AboutViewController about(delegate);
        // The labels are looked up right after this, without the page ever being shown, so its
        // view has to be loaded by hand.
        about.loadViewIfNeeded();
        QCOMPARE(child<QLabel>(&about, "lablDriver")->text(), driver);
        QCOMPARE(child<QLabel>(&about, "lablDriverPath")->text(), library);
        // QLabel's default is to guess the format, and a path such as /tmp/<img src=x>.so could
        // then be drawn as markup instead of being read as text.
        QCOMPARE(child<QLabel>(&about, "lablDriverPath")->textFormat(), Qt::PlainText);
        // The page is never shown, so isVisible() would be false in every row. isVisibleTo() tells
        // whether the notice would be seen if the page were.
        QCOMPARE(child<QLabel>(&about, "lablSimulationNotice")->isVisibleTo(&about), simulated);
        QCOMPARE(child<QLabel>(&about, "lablVersion")->text(),
                 localizedString("aboutVersionMsgKey") + QStringLiteral(" " ZORVI_VERSION));
        QCOMPARE(child<QLabel>(&about, "lablLicense")->text(), QString::fromUtf8(BuildSettings::license));
        QCOMPARE(about.windowTitle(), localizedString("aboutKey"));
    }

    void screenshots()
    {
        // Leaves pictures for a person to look at and compares nothing. Without the variable it
        // counts as skipped, not as passed.
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (directory.isEmpty())
            QSKIP("set ZORVI_SCREENSHOT_DIR to keep pictures of the help and about tabs");
        ApplicationLook::apply();
        Fixture fixture;
        fixture.window.tabs()->setCurrentIndex(helpTab);
        QTest::qWait(300);
        // save() returns false when the file cannot be written, for instance when the directory
        // does not exist, and the test fails then.
        QVERIFY(fixture.window.grab().save(directory + QStringLiteral("/help.png")));
        QScrollBar *scroll = child<QScrollArea>(fixture.tab(helpTab), "legendScroll")->verticalScrollBar();
        // The legend is longer than its view, so a second picture is taken with the scroll bar at
        // its end.
        scroll->setValue(scroll->maximum());
        QVERIFY(fixture.window.grab().save(directory + QStringLiteral("/help-end.png")));
        fixture.window.tabs()->setCurrentIndex(aboutTab);
        QTest::qWait(300);
        QVERIFY(fixture.window.grab().save(directory + QStringLiteral("/about.png")));
        // A wide window keeps the page at a readable width, centred.
        fixture.window.resize(1000, 640);
        QTest::qWait(50);
        QVERIFY(fixture.window.grab().save(directory + QStringLiteral("/about-wide.png")));
        // The style sheet belongs to the application and not to this window, so it is cleared here
        // to keep it from reaching whatever runs afterwards.
        qApp->setStyleSheet(QString());
    }
};

// Widgets need a full QApplication, which this main function creates before the tests run.
QTEST_MAIN(TestHelpAndAbout)
#include "test_help_and_about.moc"
