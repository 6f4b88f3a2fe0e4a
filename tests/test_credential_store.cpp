#include "Platform/MemoryCredentialStore.h"
#include "Platform/SecretServiceCredentialStore.h"
#include "Platform/SystemCredentialStore.h"

#include <QTest>
#include <QThreadPool>
#include <QUuid>

// The pass-phrase stores: the Secret Service, and memory for when there is none.
class TestCredentialStore : public QObject
{
    Q_OBJECT

private:
    // A failed check in here returns from this helper alone, so the calling test carries on with
    // its next line.
    static void roundTrip(CredentialStore &store)
    {
        // Eight random hex digits make a fresh key for each run, so the first read finds nothing
        // even in a lasting store that earlier runs have used.
        const QString mac =
            QStringLiteral("AA:BB:CC:%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        QCOMPARE(store.read(mac), std::nullopt);
        QVERIFY(store.store(mac, QStringLiteral("first pass phrase")));
        // Storing under a key already in use must replace the value, with quotes and non-ASCII
        // letters intact.
        QVERIFY(store.store(mac, QStringLiteral("pässphrase \"with\" 'quotes' & ünïcode")));
        QCOMPARE(store.read(mac), QStringLiteral("pässphrase \"with\" 'quotes' & ünïcode"));
        // This key begins with the first one, so a removal that matched by prefix would take it
        // too.
        QVERIFY(store.store(mac + QStringLiteral(":other"), QStringLiteral("other")));
        store.remove(mac);
        QCOMPARE(store.read(mac), std::nullopt);
        QCOMPARE(store.read(mac + QStringLiteral(":other")), QStringLiteral("other"));
        store.remove(mac + QStringLiteral(":other"));
        store.remove(mac); // removing what is not there is harmless
    }

private slots:
    void memoryStoreRoundTrip()
    {
        MemoryCredentialStore store;
        QVERIFY(!store.isPersistent());
        roundTrip(store);
    }

    void secretServiceRoundTrip()
    {
        if (!SecretServiceCredentialStore::isAvailable()) {
            if (qEnvironmentVariable("ZORVI_TEST_SECRET_SERVICE") == u"required")
                QFAIL("no Secret Service on the session bus");
            QSKIP("no Secret Service on the session bus");
        }
        SystemCredentialStore store({QStringLiteral(ZORVI_PLATFORM_PLUGINS)});
        QVERIFY(store.isPersistent());
        roundTrip(store);

        // What one store object kept, another finds: it lives in the service, not in the object.
        // Through the plugin, as the program does: QtKeychain's jobs must all come from the one
        // copy of the store's code in the process.
        SystemCredentialStore writer({QStringLiteral(ZORVI_PLATFORM_PLUGINS)});
        QVERIFY(writer.store(QStringLiteral("11:22:33:44:55:66"), QStringLiteral("kept")));
        SystemCredentialStore reader({QStringLiteral(ZORVI_PLATFORM_PLUGINS)});
        QCOMPARE(reader.read(QStringLiteral("11:22:33:44:55:66")), QStringLiteral("kept"));
        // The share screen reads on a thread of its own, away from the window's.
        std::optional<QString> readAway;
        QThreadPool away;
        away.start([&] { readAway = store.read(QStringLiteral("11:22:33:44:55:66")); });
        QVERIFY(away.waitForDone(30'000));
        QCOMPARE(readAway, QStringLiteral("kept"));
        reader.remove(QStringLiteral("11:22:33:44:55:66"));
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "test_credential_store.moc"
