/*
 * Checks how rows of setup_tab become settings records and how those values are read afterwards. A
 * load gives a list of records, an empty list when the table has no rows, or no list at all when
 * it cannot be read; the delegate then takes the first record as the current settings. Slider
 * values are brought into range during the load, while flags are kept as stored and judged by
 * their readers. Most tests change a seeded temporary database first and load it afterwards, since
 * a record does not follow later changes.
 */
#include "Classes/SetupTabColumn.h"
#include "support/DelegateFixture.h"

#include <QDir>
#include <QTest>

// The settings record: loading setup_tab and what its values mean to the readers.
class TestSetupData : public QObject
{
    Q_OBJECT

private:
    static int openDescriptorsOf(const QString &path)
    {
        int count = 0;
        // Linux lists the open files of a process here as links to their paths. Where this
        // directory does not exist, the list is empty and the count is 0.
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QString &entry :
             descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            // Comparing only the start also counts files SQLite keeps beside the database under
            // the same name with an ending such as -journal.
            if (QFile::symLinkTarget(descriptors.filePath(entry)).startsWith(path))
                ++count;
        }
        return count;
    }

private slots:
    void twoRowsYieldTwoRecordsAndTheFirstIsCurrent()
    {
        TestDatabase database;
        // The values follow the column order of the table. They differ from the seed row (5.5
        // against 30.0 seconds, sound 3 against 1), so the checks below can tell which row became
        // current.
        database.exec(QStringLiteral("insert into setup_tab values (0, 1, 2, 5.5, 0, 80.0, 3, 0, 1, 1, 0)"));
        const auto records = SetupData::getInitialDataToDisplay(DatabaseFile(database.path()));
        QVERIFY(records);
        QCOMPARE(records->size(), 2);
        QCOMPARE(records->at(1).action_after_connection(), 2);

        DelegateFixture fixture;
        fixture.delegate.setSetupTabData(records);
        QCOMPARE(fixture.delegate.currentSettings().auto_scan_repeat_time(), 30.0);
        QCOMPARE(fixture.delegate.currentSettings().auto_connect_sound(), 1);
    }

    void fractionsRoundTrip()
    {
        TestDatabase database;
        database.exec(
            QStringLiteral("update setup_tab set auto_scan_repeat_time=23.47, auto_connect_signal=30.9"));
        // constFirst() refers into a temporary list that dies at the end of this statement, so the
        // record is taken as a copy. A reference would be left dangling.
        const SetupData settings =
            SetupData::getInitialDataToDisplay(DatabaseFile(database.path()))->constFirst();
        QCOMPARE(settings.auto_scan_repeat_time(), 23.47);
        QCOMPARE(settings.auto_connect_signal(), 30.9);
    }

    void slidersOutsideTheirRangeAreTakenBackIntoIt_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("repeatTime");
        QTest::addColumn<double>("signal");
        // One stored number goes into both columns, whose ranges differ: 1 to 60 for the repeat
        // time and 1 to 100 for the signal. So 1e300 becomes 60 in one and 100 in the other.
        QTest::newRow("in range") << "37.5" << 37.5 << 37.5;
        QTest::newRow("far too large") << "1e300" << 60.0 << 100.0;
        QTest::newRow("too small to be a time") << "0.0001" << 1.0 << 1.0;
        QTest::newRow("negative") << "-5" << 1.0 << 1.0;
        // SQLite reads 9e999 as infinity. Infinite values are not moved to the nearer end of the
        // range but replaced by 30 in both columns.
        QTest::newRow("infinite: the seed's value") << "9e999" << 30.0 << 30.0;
        QTest::newRow("minus infinity: the seed's value") << "-9e999" << 30.0 << 30.0;
    }

    void slidersOutsideTheirRangeAreTakenBackIntoIt()
    {
        QFETCH(QString, stored);
        QFETCH(double, repeatTime);
        QFETCH(double, signal);
        TestDatabase database;
        // arg() replaces both places marked %1 with the same text, so one call sets both columns.
        database.exec(QStringLiteral("update setup_tab set auto_scan_repeat_time=%1, auto_connect_signal=%1")
                          .arg(stored));
        const SetupData settings =
            SetupData::getInitialDataToDisplay(DatabaseFile(database.path()))->constFirst();
        QCOMPARE(settings.auto_scan_repeat_time(), repeatTime);
        QCOMPARE(settings.auto_connect_signal(), signal);
        // The threshold is a number of dBm whatever was stored.
        QVERIFY(settings.autoConnectThreshold() >= -99 && settings.autoConnectThreshold() <= 0);
    }

    void theSeedsValuesAreThoseTakenForNoNumber()
    {
        TestDatabase database;
        const auto seeded =
            database.rows(QStringLiteral("select auto_scan_repeat_time, auto_connect_signal from "
                                         "setup_tab"));
        // The infinite rows above expect 30.0 as the replacement. This ties that number to the
        // seeded table, so a change to one without the other shows up here.
        QCOMPARE(seeded.first(), QVariantList({30.0, 30.0}));
    }

    void columnsLandInTheirFields()
    {
        TestDatabase database;
        // The seeded row has to go first, because the check reads the first record. Each column
        // gets a different number, so two swapped fields are noticed, and 5.25 and 7.5 lie inside
        // their slider ranges and are not altered by the load.
        database.exec(QStringLiteral(
            "delete from setup_tab; insert into setup_tab values (2, 3, 4, 5.25, 6, 7.5, 8, 9, 10, 11, 12)"));
        const SetupData s = SetupData::getInitialDataToDisplay(DatabaseFile(database.path()))->constFirst();
        QCOMPARE(
            QList<double>({double(s.auto_scan_flg()), double(s.auto_connect_flg()),
                           double(s.action_after_connection()), s.auto_scan_repeat_time(),
                           double(s.scan_on_shake()), s.auto_connect_signal(), double(s.auto_connect_sound()),
                           double(s.display_open_network()), double(s.display_secure_network()),
                           double(s.display_ad_hoc()), double(s.save_password_flg())}),
            QList<double>({2, 3, 4, 5.25, 6, 7.5, 8, 9, 10, 11, 12}));
    }

    void flagsCountAsOnByTheirOwnRule_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("nonZeroRule");
        QTest::addColumn<bool>("equalsOneRule");
        QTest::newRow("0") << 0 << false << false;
        QTest::newRow("1") << 1 << true << true;
        QTest::newRow("2") << 2 << true << false;
        QTest::newRow("-1") << -1 << true << false;
    }

    void flagsCountAsOnByTheirOwnRule()
    {
        QFETCH(int, value);
        QFETCH(bool, nonZeroRule);
        QFETCH(bool, equalsOneRule);
        // The arguments stand in the column order of setup_tab. The same value goes to the flags,
        // and the zeros fill the action, the two slider values and the sound.
        const SetupData settings(value, value, 0, 0, value, 0, 0, value, value, value, value);
        QCOMPARE(settings.autoScanOn(), nonZeroRule);
        QCOMPARE(settings.autoConnectOn(), nonZeroRule);
        // Automatic scan and connect count as on for any value but 0, even -1. scan_on_shake()
        // returns the stored number, and on here means exactly 1, so 2 separates the two rules.
        QCOMPARE(settings.scan_on_shake() == 1, equalsOneRule);
    }

    void signalScaleGivesThreshold_data()
    {
        QTest::addColumn<double>("signal");
        QTest::addColumn<int>("threshold");
        // The threshold is the signal without its fraction, minus 100: 30.9 gives 30 - 100 = -70,
        // where rounding would give -69.
        QTest::newRow("30.9") << 30.9 << -70;
        QTest::newRow("1.0") << 1.0 << -99;
        QTest::newRow("100.0") << 100.0 << 0;
        // A record built directly is not brought into range. Loading would raise 0 to 1 and give
        // -99, so -100 arises only without a load.
        QTest::newRow("none") << 0.0 << -100;
    }

    void signalScaleGivesThreshold()
    {
        QFETCH(double, signal);
        QFETCH(int, threshold);
        QCOMPARE(SetupData(0, 0, 0, 0, 0, signal, 0, 0, 0, 0, 0).autoConnectThreshold(), threshold);
    }

    void missingSettingsReadAsZero_data()
    {
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<bool>("noList");
        // An empty table can still be read and gives a list without records. A missing table, or a
        // path in a directory that does not exist, gives no list at all.
        QTest::newRow("empty table") << "delete from setup_tab" << false;
        QTest::newRow("no table") << "drop table setup_tab" << true;
        QTest::newRow("file cannot be opened") << "" << true;
    }

    void missingSettingsReadAsZero()
    {
        QFETCH(QString, sabotage);
        QFETCH(bool, noList);
        TestDatabase database;
        QString path = database.path();
        if (sabotage.isEmpty())
            path = database.directory() + QStringLiteral("/missing/zorvi2010.sqlite");
        else
            database.exec(sabotage);
        const auto records = SetupData::getInitialDataToDisplay(DatabaseFile(path));
        QCOMPARE(!records.has_value(), noList);
        if (records)
            QVERIFY(records->isEmpty());

        DelegateFixture fixture;
        // Both outcomes, no list and an empty list, must leave the delegate with settings that
        // read as zero.
        fixture.delegate.setSetupTabData(records);
        const SetupData current = fixture.delegate.currentSettings();
        QCOMPARE(current.auto_scan_flg() + current.auto_connect_flg() + current.display_open_network() +
                     current.display_secure_network() + current.display_ad_hoc() +
                     current.auto_connect_sound(),
                 0);
        // Zero lies below the range a load allows, so neither the lower limit of 1 nor the seed's
        // 30 is put in place of missing settings.
        QCOMPARE(current.auto_scan_repeat_time(), 0.0);
    }

    void aChangeWithNoRowToChangeIsSaid()
    {
        DelegateFixture fixture;
        fixture.delegate.getSetupDataFromDB();
        fixture.database.exec(QStringLiteral("delete from setup_tab"));
        // The settings are still in memory but their row is gone. An update that matches no row is
        // no error to SQLite, so the failure has to be reported separately, with the path in its
        // text.
        SetupTabColumn::named(QStringLiteral("auto_scan_flg"))->write(fixture.delegate, 0);
        QCOMPARE(fixture.delegate.lastDatabaseError()->description(),
                 QStringLiteral("cannot write %1: setup_tab holds no settings").arg(fixture.database.path()));
    }

    void loadingLeavesNoConnectionOpen()
    {
        TestDatabase database;
        SetupData::getInitialDataToDisplay(DatabaseFile(database.path()));
        SetupData::getInitialDataToDisplay(DatabaseFile(database.path()));
        // Loading opens the file itself, and here it is done twice so that a connection left
        // behind by either load would show up in the count.
        QCOMPARE(openDescriptorsOf(database.path()), 0);
    }
};

QTEST_GUILESS_MAIN(TestSetupData)
#include "test_setup_data.moc"
