#include "Platform/PluginSoundPlayer.h"
#include "Platform/SystemCredentialStore.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The keychain and the sounds come from plugins loaded on first use: a plugin that is missing or
// broken leaves the service's fallback working, and the log names the file and the reason once.
class TestPlatformPlugin : public QObject
{
    Q_OBJECT

private slots:
    void aFaultyPluginIsSaidOnceAndTheFallbackServes_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("reason");
        for (const QString &plugin : {QStringLiteral("keychain"), QStringLiteral("sound")}) {
            QTest::addRow("%s missing", qPrintable(plugin))
                << plugin << QByteArray() << QStringLiteral("is in none of");
            QTest::addRow("%s not a library", qPrintable(plugin))
                << plugin << QByteArray("#!/bin/sh\n") << QStringLiteral("does not load");
        }
    }

    void aFaultyPluginIsSaidOnceAndTheFallbackServes()
    {
        QFETCH(QString, plugin);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir directory;
        const QString fileName = QStringLiteral("libzorvi-%1.so").arg(plugin);
        if (!content.isEmpty()) {
            QFile file(directory.filePath(fileName));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        LogCapture log;
        if (plugin == u"sound") {
            PluginSoundPlayer player({directory.path()});
            QVERIFY(!player.play(QStringLiteral(ZORVI_SOUNDS_DIR "/alert1.wav")));
            QVERIFY(!player.play(QStringLiteral(ZORVI_SOUNDS_DIR "/alert2.wav")));
        } else {
            SystemCredentialStore store({directory.path()});
            QVERIFY(!store.isPersistent());
            QVERIFY(store.store(QStringLiteral("AA:BB:CC:DD:EE:01"), QStringLiteral("kept")));
            QCOMPARE(store.read(QStringLiteral("AA:BB:CC:DD:EE:01")), QStringLiteral("kept"));
            QVERIFY(!store.isPersistent());
        }
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines()[0].contains(fileName) && log.lines()[0].contains(reason),
                 qPrintable(log.lines()[0]));
    }

    // Start-up loads neither plugin: only their first use does.
    void thePluginsAreLoadedOnFirstUse()
    {
        SystemCredentialStore store({QStringLiteral(ZORVI_PLATFORM_PLUGINS)});
        PluginSoundPlayer player({QStringLiteral(ZORVI_PLATFORM_PLUGINS)});
        QVERIFY(!isLoaded("libzorvi-keychain.so") && !isLoaded("libzorvi-sound.so"));
        store.isPersistent();
        QVERIFY(isLoaded("libzorvi-keychain.so"));
        QVERIFY(!isLoaded("libzorvi-sound.so"));
        player.play(QStringLiteral(ZORVI_SOUNDS_DIR "/alert1.wav"));
        QVERIFY(isLoaded("libzorvi-sound.so"));
    }

private:
    static bool isLoaded(const char *fileName)
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(fileName);
    }
};

QTEST_GUILESS_MAIN(TestPlatformPlugin)
#include "test_platform_plugin.moc"
