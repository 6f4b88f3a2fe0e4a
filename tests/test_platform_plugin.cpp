/*
 * Follows the plugin-backed services from construction to first use and beyond. One test, run for
 * each plugin and fault, gives them a temporary directory in which the library is absent or is no
 * library, uses every service more than once and then counts the log lines. The other gives them
 * the built plugins and looks into the process's memory map to see which call brings each library
 * in.
 */
#include "Platform/PluginReachability.h"
#include "Platform/PluginSoundPlayer.h"
#include "Platform/PluginWebClient.h"
#include "Platform/SystemCredentialStore.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The keychain, the sounds and the web come from plugins loaded on first use: a plugin that is
// missing or broken leaves the service's fallback working, and the log names the file and the
// reason once for each service.
class TestPlatformPlugin : public QObject
{
    Q_OBJECT

private slots:
    void aFaultyPluginIsSaidOnceAndTheFallbackServes_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("reason");
        // Three plugins with two faults each make six rows; the reason tells a file that was not
        // found from one that was found and refused.
        for (const QString &plugin :
             {QStringLiteral("keychain"), QStringLiteral("sound"), QStringLiteral("network")}) {
            QTest::addRow("%s missing", qPrintable(plugin))
                << plugin << QByteArray() << QStringLiteral("is in none of");
            // The name is right but the content is a line of shell script, so the search succeeds
            // and the loading fails.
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
        // Capturing starts before any service exists, so the count at the end covers construction
        // as well as use.
        LogCapture log;
        // The number of log lines expected. The network plugin stands behind two services, the web
        // client and the reachability, and each reports the fault for itself, hence 2 there.
        int services = 1;
        if (plugin == u"network") {
            services = 2;
            PluginWebClient web({directory.path()});
            QObject context;
            QList<WebClient::Reply> replies;
            const auto keep = [&](const WebClient::Reply &reply) { replies << reply; };
            web.get(QUrl(QStringLiteral("http://127.0.0.1:9/ad")), 1024, &context, keep);
            // A second request on the same client, which must fail like the first without adding a
            // log line.
            web.postJson(QUrl(QStringLiteral("http://127.0.0.1:9/views")), "{}", &context, keep);
            QVERIFY(replies.isEmpty()); // from the event loop, like a real answer
            QTRY_COMPARE(replies.size(), 2);
            for (const WebClient::Reply &reply : replies)
                QVERIFY(reply.error && reply.error->contains(fileName));
            PluginReachability reachability({directory.path()}, QUrl(QStringLiteral("http://127.0.0.1:9/")),
                                            QString());
            std::optional<ReachabilityMonitor::Status> status;
            const std::unique_ptr<ReachabilityMonitor> monitor =
                reachability.host(QStringLiteral("example.org"));
            monitor->requestStatus([&](ReachabilityMonitor::Status answered) { status = answered; });
            QTRY_COMPARE(status, ReachabilityMonitor::NotReachable);
            // Cleared so that the next wait is ended by the second monitor's answer and not by the
            // one still held from the first.
            status.reset();
            const std::unique_ptr<ReachabilityMonitor> link = reachability.localWiFi();
            link->requestStatus([&](ReachabilityMonitor::Status answered) { status = answered; });
            QTRY_COMPARE(status, ReachabilityMonitor::NotReachable);
        } else if (plugin == u"sound") {
            PluginSoundPlayer player({directory.path()});
            // Both calls return false, yet the two together may log one line.
            QVERIFY(!player.play(QStringLiteral(ZORVI_SOUNDS_DIR "/alert1.wav")));
            QVERIFY(!player.play(QStringLiteral(ZORVI_SOUNDS_DIR "/alert2.wav")));
        } else {
            // The fallback keeps what it is given and reads it back, but says that it is not
            // persistent, before and after storing.
            SystemCredentialStore store({directory.path()});
            QVERIFY(!store.isPersistent());
            QVERIFY(store.store(QStringLiteral("AA:BB:CC:DD:EE:01"), QStringLiteral("kept")));
            QCOMPARE(store.read(QStringLiteral("AA:BB:CC:DD:EE:01")), QStringLiteral("kept"));
            QVERIFY(!store.isPersistent());
        }
        QCOMPARE(log.lines().size(), services);
        for (const QString &line : log.lines())
            QVERIFY2(line.contains(fileName) && line.contains(reason), qPrintable(line));
    }

    // Making the services loads no plugin: only their first use does.
    void thePluginsAreLoadedOnFirstUse()
    {
        SystemCredentialStore store({QStringLiteral(ZORVI_PLATFORM_PLUGINS)});
        PluginSoundPlayer player({QStringLiteral(ZORVI_PLATFORM_PLUGINS)});
        PluginWebClient web({QStringLiteral(ZORVI_PLATFORM_PLUGINS)});
        QVERIFY(!isLoaded("libzorvi-keychain.so") && !isLoaded("libzorvi-sound.so") &&
                !isLoaded("libzorvi-network.so"));
        // The answer is ignored: the call is here to be the first use, which loads the library.
        store.isPersistent();
        QVERIFY(isLoaded("libzorvi-keychain.so"));
        // The map covers the whole process and a loaded library stays in it, so each check for
        // absence has to come before that library's first use.
        QVERIFY(!isLoaded("libzorvi-sound.so"));
        player.play(QStringLiteral(ZORVI_SOUNDS_DIR "/alert1.wav"));
        QVERIFY(isLoaded("libzorvi-sound.so"));
        QVERIFY(!isLoaded("libzorvi-network.so"));
        QObject context;
        std::optional<WebClient::Reply> reply;
        web.get(QUrl(QStringLiteral("http://127.0.0.1:9/ad")), 1024, &context,
                [&](const WebClient::Reply &answered) { reply = answered; });
        // Loaded within get() itself, before any reply has come.
        QVERIFY(isLoaded("libzorvi-network.so"));
        // Through the plugin, a refused connection is the request's own failure.
        QTRY_VERIFY(reply.has_value());
        // The fallback's error names the library file, as the faulty rows check; an error without
        // that name shows that the plugin answered.
        QVERIFY(reply->error && !reply->error->contains(QStringLiteral("libzorvi-network.so")));
    }

private:
    // Linux lists the files mapped into the process here, loaded libraries among them. If the list
    // cannot be opened the result is false, which the checks for presence would turn into a
    // failure.
    static bool isLoaded(const char *fileName)
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(fileName);
    }
};

QTEST_GUILESS_MAIN(TestPlatformPlugin)
#include "test_platform_plugin.moc"
