/*
 * Follows the database file from its first copy to its repair, using real files in temporary
 * directories. Start-up tests call applicationDidFinishLaunching() and look at the file, its
 * permissions and the settings read from it. Damage tests spoil the file and call checkDatabase(),
 * which is expected to set the old file aside and carry over the rows it can still read. The last
 * test makes the copy itself fail and collects the reported error.
 */
#include "support/DelegateFixture.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The database file: seeded from the resource on first start, left alone after that.
class TestDatabaseSeeding : public QObject
{
    Q_OBJECT

private:
    // A delegate whose documents directory is the given one.
    struct Fixture
    {
        // delegate is initialised from base, so base has to stay declared before it: members are
        // built in the order of declaration, whatever the initialiser list says.
        explicit Fixture(const QString &documents) : delegate(platformWith(documents)) {}
        PlatformServices platformWith(const QString &documents)
        {
            // A copy of the fixture's services with one field changed, so base.delegate keeps its
            // own documents directory.
            PlatformServices platform = base.delegate.platform();
            platform.documentsDirectory = documents;
            return platform;
        }
        DelegateFixture base;
        UITableViewExAppDelegate delegate;
    };

private slots:
    void firstStartSeedsAPrivateCopy()
    {
        QTemporaryDir documents;
        Fixture fixture(documents.path());
        // The path is known before the file exists; only the start-up call that follows creates
        // it.
        QCOMPARE(fixture.delegate.getDBPath(), documents.filePath(QStringLiteral("zorvi2010.sqlite")));
        fixture.delegate.applicationDidFinishLaunching();

        const QFileInfo file(fixture.delegate.getDBPath());
        QVERIFY(file.exists());
        // Read and write for the owner and nothing for group or others. Qt reports the owner's
        // bits a second time as the current user's, which is why both sets are listed.
        QCOMPARE(file.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadUser | QFileDevice::WriteUser);
        // The copy is first written under a temporary name, so a single entry also shows that no
        // ".part" file is left behind.
        QCOMPARE(QDir(documents.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("zorvi2010.sqlite")});

        // These are the values of the seed, so a change to the resource's defaults has to be made
        // here as well. Other tests use its repeat time of 30.0 as the sign of a freshly seeded
        // file.
        const SetupData settings = fixture.delegate.currentSettings();
        QCOMPARE(settings.auto_scan_flg(), 1);
        QCOMPARE(settings.auto_scan_repeat_time(), 30.0);
        QCOMPARE(settings.scan_on_shake(), 1);
        QCOMPARE(settings.auto_connect_flg(), 0);
        QCOMPARE(settings.autoConnectThreshold(), -70);
        QCOMPARE(settings.action_after_connection(), 0);
        QCOMPARE(settings.auto_connect_sound(), 1);
        QCOMPARE(settings.display_open_network(), 1);
        QCOMPARE(settings.display_secure_network(), 1);
        QCOMPARE(settings.display_ad_hoc(), 0);
        QCOMPARE(settings.save_password_flg(), 1);
        QCOMPARE(fixture.delegate.connectionStatus(), QStringLiteral("NO"));
        QVERIFY(!fixture.delegate.connectedSSID().has_value());
    }

    void aLinkWhereTheCopyIsWrittenIsNotFollowed()
    {
        QTemporaryDir documents;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("someone-elses-file"));
        const QByteArray original = "not the database";
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
        file.close();
        // Kept so that a change of permissions made through the link would show, even if the
        // content survived.
        const QFileDevice::Permissions mode = file.permissions();
        Fixture fixture(documents.path());
        // The link waits under the temporary name the copy uses. Opening that name for writing
        // would follow it and overwrite the target.
        QVERIFY(QFile::link(target, fixture.delegate.getDBPath() + QStringLiteral(".part")));

        fixture.delegate.applicationDidFinishLaunching();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
        QCOMPARE(file.permissions(), mode);
        const QFileInfo database(fixture.delegate.getDBPath());
        // Renaming the link into place would also leave the target's content alone, but the
        // database would then be a link to a foreign file.
        QVERIFY(!database.isSymLink());
        QCOMPARE(fixture.delegate.currentSettings().auto_scan_repeat_time(), 30.0);
    }

    void existingFileIsNeverReplaced()
    {
        TestDatabase old;
        // Two departures from the seed: a repeat time of 12.5 and a missing index. Start-up must
        // put back neither of them.
        old.exec(
            QStringLiteral("update setup_tab set auto_scan_repeat_time=12.5; drop index known_list_mac"));
        // Bytes and time are taken after the change, so they describe the file exactly as start-up
        // finds it. The time also catches a rewrite with identical content.
        const QByteArray bytes = old.fileBytes();
        const QDateTime modified = QFileInfo(old.path()).lastModified();

        Fixture fixture(old.directory());
        fixture.delegate.applicationDidFinishLaunching();
        QCOMPARE(fixture.delegate.currentSettings().auto_scan_repeat_time(), 12.5);
        QCOMPARE(old.fileBytes(), bytes);
        QCOMPARE(QFileInfo(old.path()).lastModified(), modified);
    }

    void aSecondDamagedFileNeverTakesTheFirstOnesPlace()
    {
        DelegateFixture fixture;
        const QString path = fixture.delegate.getDBPath();
        // Worked out once for both rounds, since the test wants two damaged files that claim the
        // same name. The first gets the stamp alone, the second the stamp followed by "-2".
        const QString stamped = path + QStringLiteral(".damaged-") +
                                fixture.runLoop.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // Different letters and lengths tell the two files apart when they are read back.
        const QList<QByteArray> damaged{QByteArray(5000, 'a'), QByteArray(6000, 'b')};
        for (const QByteArray &bytes : damaged) {
            // In the second round this overwrites the fresh database that the first round's check
            // put in place.
            fixture.database.replaceBytes(bytes);
            // A journal left beside it by a crash is no journal of the fresh copy.
            QFile journal(path + QStringLiteral("-journal"));
            QVERIFY(journal.open(QIODevice::WriteOnly));
            journal.write(bytes.first(600));
            journal.close();
            // A returned value means that damage was found and dealt with; an empty one would mean
            // the file passed as sound.
            QVERIFY(fixture.delegate.checkDatabase().has_value());
        }
        QFile first(stamped);
        QFile second(stamped + QStringLiteral("-2"));
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), damaged[0]);
        QCOMPARE(second.readAll(), damaged[1]);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        // One row of settings: the fresh database is seeded once, not left empty and not filled
        // twice.
        QCOMPARE(fixture.database.rows(QStringLiteral("select count(*) from setup_tab")),
                 QList<QVariantList>{{1}});
    }

    void rowsPastADamagedPageAreKept()
    {
        DelegateFixture fixture;
        // 3000 rows spread the table over many pages, so one of them can be lost with others on
        // both sides. The counter also makes each MAC unique, from AA:BB:CC:DD:0001 to
        // AA:BB:CC:DD:3000.
        fixture.database.exec(
            QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                           "insert into known_list(mac,ssid,security,password) "
                           "select printf('AA:BB:CC:DD:%04d', i), 'Network ' || i, 'WPA2', '' from n"));
        // A leaf of the list in the middle: the rows before it and after it are still there.
        const auto leaf =
            fixture.database.rows(QStringLiteral("select pageno, ncell from dbstat where name='known_list' "
                                                 "and pagetype='leaf' limit 1 offset 10"));
        // leaf[0] holds the page number and then the cell count, which for a leaf page of a table
        // is the number of rows on it.
        fixture.database.overwritePage(leaf[0][0].toLongLong());

        QVERIFY(fixture.delegate.checkDatabase().has_value());
        const auto kept =
            fixture.database.rows(QStringLiteral("select min(id), max(id), count(*) from known_list"));
        // Had the page held 60 rows, 2940 would have to remain. The lowest and highest id show
        // that reading went on past the gap and did not stop at it.
        QCOMPARE(kept, (QList<QVariantList>{{1, 3000, 3000 - leaf[0][1].toLongLong()}}));
    }

    void failedCopyIsSaidWithTheReason()
    {
        QTemporaryDir parent;
        // A plain file stands where the documents directory should be, so nothing can be created
        // below it, whatever rights the test runs with.
        QFile blocker(parent.filePath(QStringLiteral("not-a-directory")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Fixture fixture(blocker.fileName());
        QList<DatabaseError> said;
        // Set before the copy is tried, as the error is handed over while copyDatabaseIfNeeded()
        // runs.
        fixture.delegate.setDatabaseErrorReceiver([&](const DatabaseError &error) { said << error; });
        fixture.delegate.copyDatabaseIfNeeded();
        QCOMPARE(said.size(), 1);
        QCOMPARE(said[0].operation, DatabaseError::Operation::Create);
        QCOMPARE(said[0].path, fixture.delegate.getDBPath());
        QVERIFY2(said[0].reason.contains(blocker.fileName()), qPrintable(said[0].reason));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseSeeding)
#include "test_database_seeding.moc"
