#include "support/AssertionStopCatcher.h"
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
        explicit Fixture(const QString &documents) : delegate(platformWith(documents)) {}
        PlatformServices platformWith(const QString &documents)
        {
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
        QCOMPARE(fixture.delegate.getDBPath(), documents.filePath(QStringLiteral("zorvi2010.sqlite")));
        fixture.delegate.applicationDidFinishLaunching();

        const QFileInfo file(fixture.delegate.getDBPath());
        QVERIFY(file.exists());
        QCOMPARE(file.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(QDir(documents.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("zorvi2010.sqlite")});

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
        const QFileDevice::Permissions mode = file.permissions();
        Fixture fixture(documents.path());
        QVERIFY(QFile::link(target, fixture.delegate.getDBPath() + QStringLiteral(".part")));

        fixture.delegate.applicationDidFinishLaunching();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
        QCOMPARE(file.permissions(), mode);
        const QFileInfo database(fixture.delegate.getDBPath());
        QVERIFY(!database.isSymLink());
        QCOMPARE(fixture.delegate.currentSettings().auto_scan_repeat_time(), 30.0);
    }

    void existingFileIsNeverReplaced()
    {
        TestDatabase old;
        old.exec(
            QStringLiteral("update setup_tab set auto_scan_repeat_time=12.5; drop index known_list_mac"));
        const QByteArray bytes = old.fileBytes();
        const QDateTime modified = QFileInfo(old.path()).lastModified();

        Fixture fixture(old.directory());
        fixture.delegate.applicationDidFinishLaunching();
        QCOMPARE(fixture.delegate.currentSettings().auto_scan_repeat_time(), 12.5);
        QCOMPARE(old.fileBytes(), bytes);
        QCOMPARE(QFileInfo(old.path()).lastModified(), modified);
    }

    void failedCopyStopsWithTheReason()
    {
        QTemporaryDir parent;
        QFile blocker(parent.filePath(QStringLiteral("not-a-directory")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Fixture fixture(blocker.fileName());
        AssertionStopCatcher catcher;
        try {
            fixture.delegate.copyDatabaseIfNeeded();
            QFAIL("the copy did not fail");
        } catch (const AssertionStopped &stopped) {
            const QString message = QString::fromStdString(stopped.what());
            QVERIFY2(message.startsWith(QStringLiteral("Failed to create file: '")) &&
                         message.endsWith(QStringLiteral("'.")) && message.contains(blocker.fileName()),
                     qPrintable(message));
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabaseSeeding)
#include "test_database_seeding.moc"
