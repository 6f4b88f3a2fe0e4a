#include "App/MainWindow.h"
#include "Classes/RootViewController.h"
#include "Classes/SetupViewController.h"
#include "Gui/ToggleSwitch.h"
#include "Platform/LocalizedStringTable.h"
#include "support/DelegateFixture.h"
#include "support/LaunchedWindow.h"
#include "support/LogCapture.h"
#include "support/WorldNetwork.h"

#include <QDir>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

// What the window says when its database fails it, and that it stays open meanwhile.
class TestDatabaseNotice : public QObject
{
    Q_OBJECT

private:
    // Launching is a step of its own and not part of the constructor, so a test can first spoil
    // the database file. The window is declared after base and is therefore destroyed first, while
    // the services it was launched with still exist.
    struct Fixture
    {
        Fixture()
        {
            // One network in the air gives the list a row to show, which listedNetworks() later
            // uses as the sign that the window works.
            base.setWorld({worldNetwork(QStringLiteral("Cafe"), QStringLiteral("aa:00:00:00:00:02"), -45,
                                        QStringLiteral("OPEN"))});
        }

        void launch()
        {
            window = launchedWindow(base);
            // A failed check here leaves launch() only, and the test that called it goes on.
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            // The run loop's turn after start-up, when the window is up.
            base.pass(0.1);
        }

        int listedNetworks() { return window->rootViewController()->listView()->model()->rowCount(); }

        DelegateFixture base;
        std::unique_ptr<MainWindow> window;
    };

private slots:
    void aWriteThatCannotHappenIsShownAndTheWindowStays()
    {
        Fixture fixture;
        fixture.launch();
        QVERIFY(fixture.window->databaseNotice()->isHidden());
        // The trigger makes SQLite refuse any update of a setup_tab row with the message
        // 'refused', which is the reason the notice must repeat. It is created after launch, so
        // start-up runs without it.
        fixture.base.database.exec(QStringLiteral(
            "create trigger refuse before update on setup_tab begin select raise(abort, 'refused'); end"));
        fixture.window->tabs()->setCurrentIndex(1);
        ToggleSwitch *autoScan = fixture.window->setupViewController()->autoScanSwitch();
        // Read before the click, as the refused write must leave the switch where it was,
        // whichever way that is.
        const bool before = autoScan->isChecked();
        QTest::mouseClick(autoScan, Qt::LeftButton);

        QVERIFY(fixture.window->isVisible());
        QVERIFY(fixture.window->databaseNotice()->isVisible());
        QCOMPARE(fixture.window->databaseNotice()->text(),
                 QStringLiteral("Cannot write %1: refused").arg(fixture.base.database.path()));
        // The switch shows what the file holds, not what was asked for.
        QCOMPARE(fixture.window->setupViewController()->autoScanSwitch()->isChecked(), before);
        // A failed write is told in the notice alone; an alert on top would interrupt the user.
        QVERIFY(fixture.base.alerts.alerts.isEmpty());
    }

    // The file's path and the reason as they came, the sentence around them in German.
    void theNoticeIsInTheUsersLanguage()
    {
        LocalizedStringTable::use(Language::German);
        const auto restore = qScopeGuard([] { LocalizedStringTable::use(Language::English); });
        Fixture fixture;
        fixture.launch();
        fixture.base.database.exec(QStringLiteral(
            "create trigger refuse before update on setup_tab begin select raise(abort, 'refused'); end"));
        fixture.window->tabs()->setCurrentIndex(1);
        QTest::mouseClick(fixture.window->setupViewController()->autoScanSwitch(), Qt::LeftButton);
        QCOMPARE(
            fixture.window->databaseNotice()->text(),
            QStringLiteral("%1 kann nicht geschrieben werden: refused").arg(fixture.base.database.path()));
    }

    void aFileThatCannotBeOpenedIsShownOverEmptyLists()
    {
        Fixture fixture;
        const QString path = fixture.base.database.path();
        // A folder takes the place of the file under the same path, so opening it fails with "Is a
        // directory". The inner folder gives it content that must still be there at the end.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        // Capturing starts before the launch, since the readers that meet the folder run during
        // start-up.
        LogCapture log;
        fixture.launch();
        // Before the window every reader met it; the log says it once.
        QCOMPARE(log.lines().filter(QStringLiteral("cannot read")),
                 QStringList{QStringLiteral("cannot read %1: Is a directory").arg(path)});

        QVERIFY(fixture.window->isVisible());
        QVERIFY(fixture.window->databaseNotice()->isVisible());
        QCOMPARE(fixture.window->databaseNotice()->text(),
                 QStringLiteral("Cannot read %1: Is a directory").arg(path));
        // A failed read gives an empty list, so callers need no separate path for it.
        QVERIFY(fixture.base.delegate.getKnownNetworksListFromDB().isEmpty());
        // Nothing moved and nothing seeded over it: the folder is as it was.
        QVERIFY(QFileInfo::exists(path + QStringLiteral("/inside")));
        // Only a damaged file is set aside under a new name; something that cannot be opened is
        // left where it is.
        QVERIFY(QDir(fixture.base.database.directory()).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
    }

    void aDamagedFileIsToldInAnAlertAndAFreshOneServes()
    {
        Fixture fixture;
        // 8192 bytes of 'x' carry no SQLite header, so the file is refused as "not a database" and
        // nothing can be read out of it.
        fixture.base.database.replaceBytes(QByteArray(8192, 'x'));
        fixture.launch();

        const QStringList aside =
            QDir(fixture.base.database.directory()).entryList({QStringLiteral("zorvi2010.sqlite.damaged-*")});
        // Checked first, because the expected message below takes the new name from aside[0].
        QCOMPARE(aside.size(), 1);
        QCOMPARE(fixture.base.alerts.shown(),
                 QStringList{
                     localizedString("databaseTitleKey") + QStringLiteral(" | ") +
                     QStringLiteral("%1 was damaged (file is not a database); it was moved to %2/%3, and a "
                                    "fresh database with what could still be read from it took its place")
                         .arg(fixture.base.database.path(), fixture.base.database.directory(), aside[0])});
        // The replacement works, so no lasting notice is due although the alert was shown.
        QVERIFY(fixture.window->databaseNotice()->isHidden());
        // 30.0 is the seeded repeat time, and the listed network shows that scanning goes on with
        // the fresh file.
        QCOMPARE(fixture.base.delegate.currentSettings().auto_scan_repeat_time(), 30.0);
        QCOMPARE(fixture.listedNetworks(), 1);
    }
};

QTEST_MAIN(TestDatabaseNotice)
#include "test_database_notice.moc"
