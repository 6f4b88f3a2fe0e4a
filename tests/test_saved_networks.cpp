#include "Core/SavedNetworks.h"
#include "support/DelegateFixture.h"
#include "support/LogCapture.h"

#include <QTest>

// The known and ignored networks in the database, and where their pass phrases go.
class TestSavedNetworks : public QObject
{
    Q_OBJECT

private:
    using Fixture = DelegateFixture;

private slots:
    void replacingKnownNetworkLeavesOneRowWithNewDate()
    {
        Fixture fixture;
        // The old date makes the new stamp visible: had the row been updated without its date,
        // 2001 would still be there.
        fixture.database.exec(
            QStringLiteral("insert into known_list(mac,ssid,security,password,last_login_date) "
                           "values('AA:BB:CC:00:00:01','Cafe','WPA2','','2001-01-01 00:00:00')"));
        fixture.delegate.addToKnownList(QStringLiteral("AA:BB:CC:00:00:01"), QStringLiteral("Cafe"),
                                        QStringLiteral("WPA2"), QStringLiteral("first secret"));
        fixture.delegate.addToKnownList(QStringLiteral("AA:BB:CC:00:00:01"), QStringLiteral("Cafe 2"),
                                        QStringLiteral("WPA"), QStringLiteral("second secret"));

        const auto rows = fixture.database.rows(
            QStringLiteral("select mac, ssid, security, password, last_login_date from known_list"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][1].toString(), QStringLiteral("Cafe 2"));
        QCOMPARE(rows[0][2].toString(), QStringLiteral("WPA"));
        // QString compares null and empty as equal, so the next check alone would accept a NULL
        // column; this one insists on an empty text.
        QVERIFY(!rows[0][3].isNull());
        QCOMPARE(rows[0][3].toString(), QString());
        // Stamped by the database's own clock: a UTC "yyyy-MM-dd HH:mm:ss" of about now.
        const QDateTime stamped =
            QDateTime::fromString(rows[0][4].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(stamped.isValid());
        // The stored text carries no zone and parses as local time. Rebuilding it from its date
        // and time as UTC keeps the local offset out of the difference, which may be up to a
        // minute either way.
        QVERIFY(
            qAbs(QDateTime(stamped.date(), stamped.time(), Qt::UTC).secsTo(QDateTime::currentDateTimeUtc())) <
            60);
        QCOMPARE(fixture.store.read(QStringLiteral("AA:BB:CC:00:00:01")), QStringLiteral("second secret"));
    }

    void anEmptyMacIsNeverKept()
    {
        Fixture fixture;
        LogCapture log;
        // A MAC address is the key of both the row and the pass phrase, so with an empty one
        // nothing may be written on either side. Each refusal is only logged, and the call returns
        // normally.
        fixture.delegate.savedNetworks().replaceKnown(QString(), QStringLiteral("Nameless"),
                                                      QStringLiteral("OPEN"), QStringLiteral("secret"),
                                                      std::nullopt);
        fixture.delegate.savedNetworks().ignore(QString(), QStringLiteral("Nameless"), QStringLiteral("OPEN"),
                                                QStringLiteral("2026-01-01 00:00:00"));
        QVERIFY(fixture.database.rows(QStringLiteral("select mac from known_list")).isEmpty());
        QVERIFY(fixture.database.rows(QStringLiteral("select mac from ignore_list")).isEmpty());
        QVERIFY(!fixture.store.read(QString()));
        QCOMPARE(log.lines(), QStringList({"A network without a MAC address is not kept as known",
                                           "A network without a MAC address is not kept as ignored"}));
    }

    void passphraseNeverReachesTheFile()
    {
        Fixture fixture;
        const QString passphrase = QStringLiteral("correct-horse-battery-staple");
        fixture.delegate.addToKnownList(QStringLiteral("AA:BB:CC:00:00:02"), QStringLiteral("Home"),
                                        QStringLiteral("WPA2"), passphrase);
        // Searches the raw bytes rather than a column, so a copy left in any page of the file is
        // found too.
        QVERIFY(!fixture.database.fileBytes().contains(passphrase.toUtf8()));
        // SQLite's rollback journal sits beside the database under this suffix and holds earlier
        // page contents, so one left behind would be a second place to look.
        QVERIFY(!QFile::exists(fixture.database.path() + QStringLiteral("-journal")));
        const auto entries = fixture.delegate.getKnownNetworksListFromDB();
        QCOMPARE(entries.size(), 1);
        // The phrase is absent from the file, so it can only come back by way of the store.
        QCOMPARE(fixture.delegate.savedNetworks().passphraseOf(entries[0]), passphrase);
    }

    void openNetworkWithoutPassphraseDropsTheStoredOne()
    {
        Fixture fixture;
        // Puts a phrase under the address first, so the read below proves a removal and not merely
        // that nothing was added.
        fixture.store.store(QStringLiteral("AA:BB:CC:00:00:03"), QStringLiteral("old"));
        fixture.delegate.addToKnownList(QStringLiteral("AA:BB:CC:00:00:03"), QStringLiteral("Library"),
                                        QStringLiteral("OPEN"), std::nullopt);
        QCOMPARE(fixture.store.read(QStringLiteral("AA:BB:CC:00:00:03")), std::nullopt);
        const auto entries = fixture.delegate.getKnownNetworksListFromDB();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].security, QStringLiteral("OPEN"));
    }

    void nullPasswordColumnReadsAsEmpty()
    {
        Fixture fixture;
        fixture.database.exec(QStringLiteral("insert into known_list(mac,ssid,security,password) "
                                             "values('AA:BB:CC:00:00:04','Old','WEP',NULL)"));
        const auto entries = fixture.delegate.getKnownNetworksListFromDB();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].mac, QStringLiteral("AA:BB:CC:00:00:04"));
        QCOMPARE(entries[0].security, QStringLiteral("WEP"));
        const QString passphrase = fixture.delegate.savedNetworks().passphraseOf(entries[0]);
        // Null and empty compare as equal in QString, so both are checked: a NULL column has to
        // come out as an empty string that is not null.
        QVERIFY(!passphrase.isNull());
        QVERIFY(passphrase.isEmpty());
    }

    void loadersKeepTheDatabaseOrderAndPositions()
    {
        Fixture fixture;
        // M2 goes in before M1 and I2 before I1, so sorting by address or by name would swap them
        // and fail. The ignore_list inserts name no columns and so rely on the table order:
        // address, name, security, an unused NULL, date.
        fixture.database.exec(QStringLiteral(
            "insert into known_list(mac,ssid,security,password) values('M2','Second','WPA','');"
            "insert into known_list(mac,ssid,security,password) values('M1','First','OPEN','');"
            "insert into ignore_list values('I2','Ignored two','WEP',NULL,'2020-01-01 00:00:00');"
            "insert into ignore_list values('I1','Ignored one','OPEN',NULL,'2020-01-01 00:00:00');"));
        const auto known = fixture.delegate.savedNetworks().knownListing();
        QCOMPARE(known.size(), 2);
        QCOMPARE(known[0].mac, QStringLiteral("M2"));
        QCOMPARE(known[0].ssid, QStringLiteral("Second"));
        QCOMPARE(known[1].security, QStringLiteral("OPEN"));
        const auto ignored = fixture.delegate.getIgnoreNetworksListFromDB();
        QCOMPARE(ignored.size(), 2);
        QCOMPARE(ignored[0].mac, QStringLiteral("I2"));
        QCOMPARE(ignored[0].ssid, QStringLiteral("Ignored two"));
        QCOMPARE(ignored[0].security, QStringLiteral("WEP"));
    }

    // A scan is matched through the mac index with its addresses as one bound list, or, when they
    // are many beside the lists' rows, by reading the lists whole: either way, texts from the air
    // that would break out of a quoted list or a JSON text find only their own rows.
    void rowsAmongAScansAddressesAreExactlyTheirs_data()
    {
        QTest::addColumn<int>("otherRows");
        QTest::newRow("few addresses beside the lists, looked up") << 50;
        QTest::newRow("many addresses beside the lists, read whole") << 0;
    }

    void rowsAmongAScansAddressesAreExactlyTheirs()
    {
        QFETCH(int, otherRows);
        Fixture fixture;
        for (int row = 0; row < otherRows; ++row)
            fixture.database.exec(
                QStringLiteral(
                    "insert into known_list(mac,ssid,security,password) values('X%1','Far','WPA','');"
                    "insert into ignore_list values('X%1','Far','WEP',NULL,'2020-01-01 00:00:00');")
                    .arg(row));
        fixture.database.exec(QStringLiteral(
            "insert into known_list(mac,ssid,security,password) values('M1','Later row','WPA','');"
            "insert into known_list(mac,ssid,security,password) values('M0','Not in range','WPA','');"
            "insert into known_list(mac,ssid,security,password) values('m1','Other case','WPA','');"
            "insert into known_list(mac,ssid,security,password) values('\"],\"M0','Quoted','WPA','');"
            "insert into known_list(mac,ssid,security,password) values('M1','Second row','WPA','');"
            "insert into ignore_list values('I1','Ignored','WEP',NULL,'2020-01-01 00:00:00');"
            "insert into ignore_list values(''' or 1=1 --','Ignored too','WEP',NULL,'2020-01-01 00:00:00');"
            "insert into ignore_list values('I0','Not in range','WEP',NULL,'2020-01-01 00:00:00');"));
        SavedNetworks saved = fixture.delegate.savedNetworks();
        const QStringList scan{QStringLiteral("M1"),          QStringLiteral("\"],\"M0"),
                               QStringLiteral("M1"),          QStringLiteral("I1"),
                               QStringLiteral("' or 1=1 --"), QStringLiteral("\\u0049\"0")};
        QStringList known;
        for (const KnownNetworkEntry &entry : saved.knownEntriesAmong(scan))
            known << entry.mac + u'/' + entry.ssid;
        QCOMPARE(known, QStringList({"M1/Later row", "\"],\"M0/Quoted", "M1/Second row"}));
        QCOMPARE(saved.ignoredMacsAmong(scan), QSet<QString>({"I1", "' or 1=1 --"}));
        QVERIFY(saved.knownEntriesAmong({}).isEmpty());
        QVERIFY(saved.ignoredMacsAmong({}).isEmpty());
    }

    void ignoringTwiceLeavesOneRowDatedBySecond()
    {
        Fixture fixture;
        LogCapture log;
        SavedNetworks saved = fixture.delegate.savedNetworks();
        saved.ignore(QStringLiteral("AA:BB:CC:00:00:05"), QStringLiteral("Neighbour"), QStringLiteral("WPA2"),
                     QStringLiteral("2026-12-01 10:00:00"));
        saved.ignore(QStringLiteral("AA:BB:CC:00:00:05"), QStringLiteral("Neighbour"), QStringLiteral("WPA2"),
                     QStringLiteral("2026-12-02 11:00:00"));
        // Column 3 is expected to stay NULL and column 4 holds the date passed by the caller,
        // unlike the known list, where leaving the date out lets the database stamp it.
        const auto rows = fixture.database.rows(QStringLiteral("select * from ignore_list"));
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0][3].isNull());
        QCOMPARE(rows[0][4].toString(), QStringLiteral("2026-12-02 11:00:00"));
        QCOMPARE(log.lines(), QStringList({QStringLiteral("Insert statement pass"),
                                           QStringLiteral("Insert statement pass")}));
    }

    void forgettingRemovesExactlyThatMacText()
    {
        Fixture fixture;
        // Two rows share one address, so forgetting has to delete both and not just the first. The
        // third differs only in letter case and must survive, which shows that the comparison is
        // on exact text.
        fixture.database.exec(QStringLiteral(
            "insert into known_list(mac,ssid,security,password) values('AA:BB:CC:00:00:06','A','WPA','');"
            "insert into known_list(mac,ssid,security,password) values('AA:BB:CC:00:00:06','B','WPA','');"
            "insert into known_list(mac,ssid,security,password) values('aa:bb:cc:00:00:06','C','WPA','');"));
        fixture.store.store(QStringLiteral("AA:BB:CC:00:00:06"), QStringLiteral("secret"));
        fixture.delegate.savedNetworks().forgetKnown(QStringLiteral("AA:BB:CC:00:00:06"));
        const auto rows = fixture.database.rows(QStringLiteral("select mac from known_list"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("aa:bb:cc:00:00:06"));
        QCOMPARE(fixture.store.read(QStringLiteral("AA:BB:CC:00:00:06")), std::nullopt);
    }

    // Each stored text once, however many rows hold it; a text one character off is another address.
    void anAddressTypedInAnyCaseFindsEveryTextStoredForIt()
    {
        Fixture fixture;
        fixture.database.exec(QStringLiteral(
            "insert into known_list(mac,ssid,security) values('aa:bb:cc:00:00:06','A','WPA'),"
            "('AA:BB:CC:00:00:06','B','WPA'),('AA:BB:CC:00:00:06','C','WPA'),('Aa:bB:cc:00:00:06','D','WPA'),"
            "('AA:BB:CC:00:00:6','E','WPA'),('AA:BB:CC:00:00:07','F','WPA');"
            "insert into ignore_list(mac,ssid,security,ignore_date) "
            "values('aa:bb:cc:00:00:07','G','WEP','')"));
        SavedNetworks saved = fixture.delegate.savedNetworks();
        QCOMPARE(saved.knownMacsMatching(QStringLiteral("aA:Bb:CC:00:00:06")),
                 QStringList({"AA:BB:CC:00:00:06", "Aa:bB:cc:00:00:06", "aa:bb:cc:00:00:06"}));
        QCOMPARE(saved.ignoredMacsMatching(QStringLiteral("AA:BB:CC:00:00:07")),
                 QStringList{"aa:bb:cc:00:00:07"});
        QCOMPARE(saved.ignoredMacsMatching(QStringLiteral("AA:BB:CC:00:00:06")), QStringList());
    }

    void unopenableFileIsSaidByEveryOperationAndWritesNothing()
    {
        FakeCredentialStore store;
        LogCapture log;
        const QString path = QStringLiteral("/nonexistent/zorvi2010.sqlite");
        QList<DatabaseError> errors;
        // Built without the fixture, because the path has to point into a directory that does not
        // exist. Errors go to the receiver passed here.
        SavedNetworks saved(DatabaseFile(path, [&](const DatabaseError &error) { errors << error; }), store);
        QVERIFY(saved.knownEntries().isEmpty());
        QVERIFY(saved.knownListing().isEmpty());
        QVERIFY(saved.ignoredEntries().isEmpty());
        saved.replaceKnown(QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("WPA"),
                           QStringLiteral("p"), std::nullopt);
        saved.ignore(QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("WPA"), QStringLiteral("d"));
        saved.forgetKnown(QStringLiteral("M"));
        saved.removeIgnored(QStringLiteral("M"));
        // The database is out of reach, so replaceKnown must not leave a pass phrase in the store
        // for a network that has no row.
        QCOMPARE(store.read(QStringLiteral("M")), std::nullopt);
        // Three loads and four changes, each reporting exactly once: 3 + 4 = 7.
        QCOMPARE(errors.size(), 7);
        for (const DatabaseError &error : errors)
            QCOMPARE(error.description(),
                     QStringLiteral("cannot read %1: No such file or directory").arg(path));
        QVERIFY(log.lines().isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // Covers rows that still carry their pass phrase in the password column. A null alreadyStored
    // means the store starts without an entry, and a null storedAfter means it must still have
    // none at the end.
    void legacyPasswordMovesToStore_data()
    {
        QTest::addColumn<bool>("persistent");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("alreadyStored");
        QTest::addColumn<QString>("columnAfter");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<QString>("passphrase");

        QTest::newRow("secret service takes it") << true << false << QString() << ""
                                                 << "legacy"
                                                 << "legacy";
        // The store did not take the phrase, so the column keeps it and it stays readable from
        // there.
        QTest::newRow("secret service refuses")
            << true << true << QString() << "legacy" << QString() << "legacy";
        // A store that is not persistent gets a copy, but the column must keep its own, since
        // emptying it would leave no lasting one.
        QTest::newRow("memory store") << false << false << QString() << "legacy"
                                      << "legacy"
                                      << "legacy";
        // The phrase in the store wins over the column: "newer" is neither overwritten nor lost,
        // and the old "legacy" text is cleared from the row.
        QTest::newRow("store already holds one") << true << false << "newer"
                                                 << ""
                                                 << "newer"
                                                 << "newer";
    }

    void legacyPasswordMovesToStore()
    {
        QFETCH(bool, persistent);
        QFETCH(bool, refuse);
        QFETCH(QString, alreadyStored);
        QFETCH(QString, columnAfter);
        QFETCH(QString, storedAfter);
        QFETCH(QString, passphrase);

        TestDatabase database;
        FakeCredentialStore store(persistent);
        if (!alreadyStored.isNull())
            store.store(QStringLiteral("AA:BB:CC:00:00:07"), alreadyStored);
        store.store(QStringLiteral("AA:BB:CC:00:00:08"), QStringLiteral("untouched"));
        // Set only after the seeding above, so that the refusal meets the migration and not the
        // test's own entries.
        store.refuseStores = refuse;
        database.exec(QStringLiteral("insert into known_list(mac,ssid,security,password) "
                                     "values('AA:BB:CC:00:00:07','Legacy','WPA2','legacy');"
                                     "insert into known_list(mac,ssid,security,password) "
                                     "values('AA:BB:CC:00:00:08','Other','WPA2','untouched');"));
        SavedNetworks saved(DatabaseFile(database.path()), store);

        const auto entries = saved.knownEntries();
        QCOMPARE(entries.size(), 2);
        // Only the first entry is asked for its phrase, yet with a persistent store the second row
        // is expected to be emptied as well, so the migration does not depend on asking.
        QCOMPARE(saved.passphraseOf(entries[0]), passphrase);
        const auto rows =
            database.rows(QStringLiteral("select password from known_list where mac='AA:BB:CC:00:00:07'"));
        QCOMPARE(rows[0][0].toString(), columnAfter);
        // value_or turns a missing entry into a null string, which is how the refusing row of the
        // table states its expectation.
        QCOMPARE(store.read(QStringLiteral("AA:BB:CC:00:00:07")).value_or(QString()), storedAfter);
        // Another row is emptied only by its own migration.
        const auto other =
            database.rows(QStringLiteral("select password from known_list where mac='AA:BB:CC:00:00:08'"));
        // This holds in the refusing row too: the phrase for this address was already in the
        // store, so its column can be cleared without storing anything.
        QCOMPARE(other[0][0].toString(), persistent ? QString() : QStringLiteral("untouched"));
    }

    // Each row damages the schema, names an operation and gives the one message expected, with %1
    // standing for the database path. A statement that cannot be prepared is reported as a read
    // error, one that fails while running as a write error.
    void brokenStatementsAreSaidAndChangeNothing_data()
    {
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");

        QTest::newRow("select cannot be prepared") << "drop table known_list"
                                                   << "load known"
                                                   << "cannot read %1: no such table: known_list";
        // ignore() deletes the old row before it inserts the new one, so a missing table is
        // already met at the delete.
        QTest::newRow("delete cannot be prepared") << "drop table ignore_list"
                                                   << "ignore"
                                                   << "cannot read %1: no such table: ignore_list";
        // Without this column the delete by address still works and only the insert cannot be
        // prepared, so the failure falls in the middle of the replacement.
        QTest::newRow("insert cannot be prepared")
            << "alter table known_list drop column last_login_date"
            << "replace known"
            << "cannot read %1: table known_list has no column named last_login_date";
        // SQLite runs a delete trigger once for each row deleted, so a row with address M has to
        // exist or the delete would succeed without touching anything.
        QTest::newRow("delete does not finish")
            << "create trigger refuse before delete on known_list begin select raise(abort, 'refused'); end;"
               "insert into known_list(mac) values('M')"
            << "forget known"
            << "cannot write %1: refused";
        QTest::newRow("insert does not finish")
            << "create trigger refuse before insert on ignore_list begin select raise(abort, 'refused'); end"
            << "ignore"
            << "cannot write %1: refused";
    }

    void brokenStatementsAreSaidAndChangeNothing()
    {
        QFETCH(QString, sabotage);
        QFETCH(QString, operation);
        QFETCH(QString, message);

        Fixture fixture;
        fixture.database.exec(sabotage);
        fixture.store.store(QStringLiteral("M"), QStringLiteral("kept"));
        // Taken after the sabotage, so the comparison at the end sees only what the operation
        // itself changed.
        const QByteArray before = fixture.database.fileBytes();
        QStringList said;
        fixture.delegate.setDatabaseErrorReceiver(
            [&](const DatabaseError &error) { said << error.description(); });
        SavedNetworks saved = fixture.delegate.savedNetworks();
        if (operation == u"load known")
            QVERIFY(saved.knownEntries().isEmpty());
        else if (operation == u"ignore")
            saved.ignore(QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("WPA"),
                         QStringLiteral("d"));
        else if (operation == u"replace known")
            saved.replaceKnown(QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("WPA"),
                               QStringLiteral("new"), QStringLiteral("d"));
        else
            saved.forgetKnown(QStringLiteral("M"));
        // Compares the whole list, so a second report for the same failure would fail here as
        // well.
        QCOMPARE(said, QStringList{message.arg(fixture.database.path())});
        QCOMPARE(fixture.delegate.lastDatabaseError()->description(), said.constFirst());
        // Byte equality is stricter than comparing rows: a delete that had been committed before
        // the failing insert would show.
        QCOMPARE(fixture.database.fileBytes(), before);
        // Guards both directions: a failed replacement must not store "new", and a failed forget
        // must not remove "kept".
        QCOMPARE(fixture.store.read(QStringLiteral("M")), QStringLiteral("kept"));
    }

    // The table name serves twice: it is spliced into the SQL, and it picks which replacement is
    // tried.
    void aReplacementThatFailsKeepsWhatWasThere_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("known network") << "known_list";
        QTest::newRow("ignored network") << "ignore_list";
    }

    void aReplacementThatFailsKeepsWhatWasThere()
    {
        QFETCH(QString, table);
        Fixture fixture;
        SavedNetworks saved = fixture.delegate.savedNetworks();
        const QString mac = QStringLiteral("AA:BB:CC:00:00:07");
        // Both tables are filled in both runs, before the trigger exists, since afterwards the
        // insert into the chosen table would be refused.
        saved.replaceKnown(mac, QStringLiteral("Home"), QStringLiteral("WPA2"), QStringLiteral("old secret"),
                           QStringLiteral("2026-01-01 00:00:00"));
        saved.ignore(mac, QStringLiteral("Home"), QStringLiteral("WPA2"),
                     QStringLiteral("2026-01-01 00:00:00"));
        // Keeps the full row including its date, so a row rebuilt with the new February date would
        // not pass as the old one.
        const auto before = fixture.database.rows(QStringLiteral("select * from ") + table);
        // The delete goes through; the insert that follows it is refused.
        fixture.database.exec(QStringLiteral("create trigger refuse before insert on %1 begin "
                                             "select raise(abort, 'refused'); end")
                                  .arg(table));
        if (table == u"known_list")
            saved.replaceKnown(mac, QStringLiteral("Home"), QStringLiteral("WPA2"),
                               QStringLiteral("new secret"), QStringLiteral("2026-02-02 00:00:00"));
        else
            saved.ignore(mac, QStringLiteral("Home"), QStringLiteral("WPA2"),
                         QStringLiteral("2026-02-02 00:00:00"));
        // The insert prepares without trouble and is aborted by the trigger only when it runs,
        // hence Write and not a read error.
        QCOMPARE(fixture.delegate.lastDatabaseError()->operation, DatabaseError::Operation::Write);
        // The row the delete took is back, and so is the pass phrase that went with it.
        QCOMPARE(fixture.database.rows(QStringLiteral("select * from ") + table), before);
        // In the ignore_list run this also shows that ignoring a network, whether it succeeds or
        // fails, leaves the phrase of the known one alone.
        QCOMPARE(fixture.store.read(mac), QStringLiteral("old secret"));
    }
};

QTEST_GUILESS_MAIN(TestSavedNetworks)
#include "test_saved_networks.moc"
