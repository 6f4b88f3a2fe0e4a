/*
 * Checks the status that LinuxReachability and SimulatedReachability report, the first against a
 * local ProbeServer and made-up interface directories, the second against a state file. The tests
 * take a monitor from host() or localWiFi() and mostly pass it to ask(), which waits for the
 * asynchronous answer and returns it with its time and any fault in its delivery. They look at the
 * fault before the status, as a status without a proper answer proves nothing. Tests that overlap
 * requests or destroy the monitor early call requestStatus() themselves.
 */
#include "Platform/LinuxReachability.h"
#include "Platform/SimulatedReachability.h"
#include "support/Heartbeat.h"
#include "support/ProbeServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>

// The internet check's two monitors: a real probe of a host, and the simulated device's state.
class TestReachability : public QObject
{
    Q_OBJECT

private:
    // What a monitor answered to one request, when, and what was wrong with how it answered.
    struct Asked
    {
        // The default is also a real answer, so NotReachable alone does not show that the monitor
        // replied. When it did not, the fault is set and the time stays -1.
        ReachabilityMonitor::Status status = ReachabilityMonitor::NotReachable;
        qint64 milliseconds = -1;
        QString fault;
    };

    // Asks once and runs this thread's event loop until the answer, then a little longer to
    // catch a second one. An answer from within the call, or from another thread, is a fault.
    static Asked ask(ReachabilityMonitor &monitor, int limitMilliseconds = 10000)
    {
        struct Answers
        {
            QList<ReachabilityMonitor::Status> statuses;
            qint64 firstAfter = -1;
            bool returned = false;
            bool withinTheCall = false;
            bool onAnotherThread = false;
        };
        // Shared with the answer, which may come after this returns.
        const auto answers = std::make_shared<Answers>();
        QEventLoop loop;
        QElapsedTimer clock;
        clock.start();
        // The loop is a local of ask(), so the handler holds it through a guarded pointer and a
        // late answer finds null instead of a destroyed loop. The clock is copied already started
        // and measures from the same moment.
        monitor.requestStatus([answers, clock, loop = QPointer<QEventLoop>(&loop),
                               thread = QThread::currentThread()](ReachabilityMonitor::Status status) {
            // Time and thread are noted for the first answer only; later ones just lengthen the
            // list, which is how a second answer is found out.
            if (answers->statuses.isEmpty()) {
                answers->firstAfter = clock.elapsed();
                // The flag is set only after requestStatus() has returned, so a handler that finds
                // it false is running inside the call.
                answers->withinTheCall = !answers->returned;
                answers->onAnotherThread = QThread::currentThread() != thread;
            }
            answers->statuses.append(status);
            if (loop)
                loop->quit();
        });
        answers->returned = true;
        // An answer from within the call has already called quit(), which does nothing to a loop
        // not yet running. Entering the loop then would last until the time limit.
        if (answers->statuses.isEmpty()) {
            QTimer::singleShot(limitMilliseconds, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QTest::qWait(50);

        Asked asked;
        // Only the first fault that applies is reported. An answer that arrives during the extra
        // 50 ms after the limit still counts as an answer.
        if (answers->statuses.isEmpty())
            asked.fault = QStringLiteral("no answer within %1 ms").arg(limitMilliseconds);
        else if (answers->withinTheCall)
            asked.fault = QStringLiteral("answered within requestStatus");
        else if (answers->onAnotherThread)
            asked.fault = QStringLiteral("answered on another thread");
        else if (answers->statuses.size() > 1)
            asked.fault = QStringLiteral("answered %1 times").arg(answers->statuses.size());
        if (!answers->statuses.isEmpty())
            asked.status = answers->statuses.constFirst();
        asked.milliseconds = answers->firstAfter;
        return asked;
    }

    static QUrl probeUrl(quint16 port) { return QUrl(QStringLiteral("http://localhost:%1/check").arg(port)); }

    static Asked probe(quint16 port, int timeout = 1000)
    {
        LinuxReachability reachability(probeUrl(port), QStringLiteral("online"), timeout);
        // The monitor returned by host() is a temporary that lives until the end of this full
        // expression, and so through the whole of ask().
        return ask(*reachability.host(QStringLiteral("localhost")));
    }

private slots:
    void probeAnswersTellTheInternetFromAPortal_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        // The expected text passed by probe() is "online", so this row also shows that a line
        // break after it does no harm. A status of 1 is ReachableViaWiFi and 0 is NotReachable.
        QTest::newRow("expected page")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nonline\n") << 1;
        // Passes without any body, although the probe was told to expect a text.
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << 1;
        QTest::newRow("portal redirect")
            << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://portal/\r\n\r\n") << 0;
        // A status of 200 is not enough by itself: the body has to be the expected one, which a
        // login page is not.
        QTest::newRow("portal page") << QByteArray("HTTP/1.1 200 OK\r\n\r\n<html>Log in to CityNet</html>")
                                     << 0;
        // The reverse case: the body is right, but the status line reports an error.
        QTest::newRow("server error") << QByteArray("HTTP/1.1 503 Unavailable\r\n\r\nonline") << 0;
        QTest::newRow("not http") << QByteArray("SSH-2.0-OpenSSH\r\n") << 0;
        QTest::newRow("nothing") << QByteArray() << 0;
    }

    void probeAnswersTellTheInternetFromAPortal()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        ProbeServer server(answer);
        const Asked asked = probe(server.port());
        QVERIFY2(asked.fault.isEmpty(), qPrintable(asked.fault));
        QCOMPARE(int(asked.status), status);
    }

    void hostsThatDoNotAnswerAreNotReachableInTime_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("peer");
        QTest::newRow("closed port") << QStringLiteral("localhost") << QStringLiteral("closed");
        QTest::newRow("server slower than the time-out")
            << QStringLiteral("localhost") << QStringLiteral("slow");
        QTest::newRow("server that never answers") << QStringLiteral("localhost") << QStringLiteral("silent");
        // Names under .invalid are reserved and never resolve, so this row fails at the lookup,
        // before any connection.
        QTest::newRow("name that does not resolve")
            << QStringLiteral("host.invalid") << QStringLiteral("closed");
    }

    void hostsThatDoNotAnswerAreNotReachableInTime()
    {
        QFETCH(QString, host);
        QFETCH(QString, peer);
        // The slow server's answer would pass: only the time-out makes it fail.
        std::unique_ptr<ProbeServer> slow;
        // Never accepts; the kernel still completes the connection, and nothing ever comes.
        QTcpServer silent;
        quint16 port = 0;
        if (peer == u"slow") {
            // The answer is held back for 1500 ms, five times the 300 ms time-out given to the
            // monitor below.
            slow = std::make_unique<ProbeServer>("HTTP/1.1 200 OK\r\n\r\nonline", 1500);
            port = slow->port();
        } else {
            // Listening first makes the system pick a free port. For the closed peer the socket is
            // then shut again, which leaves a port number that nothing listens on.
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            port = silent.serverPort();
            if (peer == u"closed")
                silent.close();
        }
        LinuxReachability reachability(probeUrl(port), QStringLiteral("online"), 300);
        const Asked asked = ask(*reachability.host(host));
        QVERIFY2(asked.fault.isEmpty(), qPrintable(asked.fault));
        QCOMPARE(asked.status, ReachabilityMonitor::NotReachable);
        // The bound lies between the two times in play: 900 ms above the time-out, to allow for a
        // busy machine, yet below the 1500 ms after which the slow server answers.
        QVERIFY2(asked.milliseconds < 1200, qPrintable(QString::number(asked.milliseconds)));
    }

    void theCallersEventLoopRunsWhileTheProbeWaits()
    {
        // The server waits 1000 ms, well within the 5000 ms time-out, so the probe succeeds but
        // leaves a long wait in which a blocked thread would show.
        ProbeServer server("HTTP/1.1 200 OK\r\n\r\nonline", 1000);
        LinuxReachability reachability(probeUrl(server.port()), QStringLiteral("online"), 5000);
        const std::unique_ptr<ReachabilityMonitor> monitor = reachability.host(QStringLiteral("localhost"));
        Heartbeat beat(20);
        const Asked asked = ask(*monitor);
        beat.stop();
        QVERIFY2(asked.fault.isEmpty(), qPrintable(asked.fault));
        QCOMPARE(asked.status, ReachabilityMonitor::ReachableViaWiFi);

        // The heart goes on beating during the extra wait in ask(), so only beats before the
        // answer count. One every 20 ms makes about 50 in the server's second, and 30 leaves room
        // for a slow machine. A thread that blocked would miss beats and show a long gap between
        // two of them.
        const qsizetype beforeTheAnswer = beat.beatsBefore(asked.milliseconds);
        QVERIFY2(beforeTheAnswer >= 30, qPrintable(QString::number(beforeTheAnswer)));
        QVERIFY2(beat.longestGap() < 100, qPrintable(QString::number(beat.longestGap())));
    }

    void answersComeFromTheEventLoopAfterTheCall_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("status");
        // The interface directory used here is empty, so no interface counts as wireless and the
        // expected link status is 0.
        QTest::newRow("link") << true << QString() << 0;
        QTest::newRow("host that answers") << false << QStringLiteral("localhost") << 1;
        QTest::newRow("name that does not resolve") << false << QStringLiteral("host.invalid") << 0;
        QTest::newRow("no name") << false << QString() << 0;
    }

    void answersComeFromTheEventLoopAfterTheCall()
    {
        QFETCH(bool, link);
        QFETCH(QString, host);
        QFETCH(int, status);
        ProbeServer server("HTTP/1.1 204 No Content\r\n\r\n");
        QTemporaryDir interfaces;
        LinuxReachability reachability(probeUrl(server.port()), QString(), 1000, interfaces.path());
        // Both kinds of monitor share one interface, so the same checks serve the link and the
        // host. The monitor is made once and asked twice, and must be able to serve more than one
        // request.
        const std::unique_ptr<ReachabilityMonitor> monitor =
            link ? reachability.localWiFi() : reachability.host(host);
        // Again, once the name lookup is cached and the answer might seem ready at once.
        for (int time = 0; time < 2; ++time) {
            const Asked asked = ask(*monitor);
            QVERIFY2(asked.fault.isEmpty(), qPrintable(asked.fault));
            QCOMPARE(int(asked.status), status);
        }
    }

    void requestsWhileAProbeRunsAreEachAnsweredOnceInTurn()
    {
        // The delay of 100 ms keeps the first probe running while the loop below makes the other
        // two requests.
        ProbeServer server("HTTP/1.1 204 No Content\r\n\r\n", 100);
        LinuxReachability reachability(probeUrl(server.port()), QString(), 5000);
        const std::unique_ptr<ReachabilityMonitor> monitor = reachability.host(QStringLiteral("localhost"));
        QList<int> answered;
        for (int request = 1; request <= 3; ++request) {
            // Number and sign put order, count and outcome in one list: if the second request
            // failed, it would read 1, -2, 3. The request number is captured by value because the
            // loop variable changes.
            monitor->requestStatus([&answered, request](ReachabilityMonitor::Status status) {
                answered.append(status == ReachabilityMonitor::ReachableViaWiFi ? request : -request);
            });
        }
        // The event loop has not run since the requests were made, so an entry here would mean an
        // answer from within a call.
        QVERIFY(answered.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 3, 10000);
        // Leaves time for a surplus answer to arrive, which would make the list longer than three.
        QTest::qWait(200);
        QCOMPARE(answered, (QList<int>{1, 2, 3}));
    }

    void droppingTheMonitorMidProbeGivesNoAnswer_data()
    {
        // When the monitor goes, in milliseconds after asking; -1: from within its own answer.
        QTest::addColumn<int>("dropAfter");
        QTest::addColumn<int>("answers");
        // Here the monitor goes before the event loop has run at all, so no result of the lookup
        // can have been delivered yet.
        QTest::newRow("while looking the name up") << 0 << 0;
        QTest::newRow("while waiting for the page") << 300 << 0;
        QTest::newRow("from within its answer") << -1 << 1;
    }

    void droppingTheMonitorMidProbeGivesNoAnswer()
    {
        QFETCH(int, dropAfter);
        QFETCH(int, answers);
        // Only the row that drops the monitor after 300 ms needs a slow server: its answer is due
        // at 600 ms, so the drop falls in the middle of the wait.
        ProbeServer server("HTTP/1.1 200 OK\r\n\r\nonline", dropAfter > 0 ? 600 : 0);
        LinuxReachability reachability(probeUrl(server.port()), QStringLiteral("online"), 5000);
        std::unique_ptr<ReachabilityMonitor> monitor = reachability.host(QStringLiteral("localhost"));
        int answered = 0;
        // In the last row the handler destroys the monitor that is calling it, so the monitor has
        // to stand being deleted during its own callback. The count goes up first, and that row
        // expects exactly one answer.
        monitor->requestStatus([&](ReachabilityMonitor::Status) {
            ++answered;
            if (dropAfter < 0)
                monitor.reset();
        });
        // A delayed drop refers to locals of this test. That holds because it fires after 300 ms,
        // within the 1200 ms wait below.
        if (dropAfter == 0)
            monitor.reset();
        else if (dropAfter > 0)
            QTimer::singleShot(dropAfter, this, [&] { monitor.reset(); });
        // Past the server's answer, which an abandoned socket must not pass on.
        QTest::qWait(1200);
        // Shows that the drop took place, as otherwise a count of no answers would say nothing
        // about a monitor that is gone.
        QVERIFY(!monitor);
        QCOMPARE(answered, answers);
    }

    void onlyAWirelessInterfaceCountsForTheLink()
    {
        // No interface of this machine is listed as wireless in an empty interface directory.
        QTemporaryDir interfaces;
        LinuxReachability reachability(QUrl(QStringLiteral("http://localhost/")), QString(), 300,
                                       interfaces.path());
        // Only the interface directory matters for this question. The probe's address is a filler,
        // and no server is started for it.
        Asked asked = ask(*reachability.localWiFi());
        QVERIFY2(asked.fault.isEmpty(), qPrintable(asked.fault));
        QCOMPARE(asked.status, ReachabilityMonitor::NotReachable);
        // The loopback interface is up with an address: dressed as wireless, it passes.
        QVERIFY(QDir(interfaces.path()).mkpath(QStringLiteral("lo/wireless")));
        asked = ask(*reachability.localWiFi());
        QVERIFY2(asked.fault.isEmpty(), qPrintable(asked.fault));
        QCOMPARE(asked.status, ReachabilityMonitor::ReachableViaWiFi);
    }

    void aCellularRouteIsStatusTwo()
    {
        ProbeServer server("HTTP/1.1 204 No Content\r\n\r\n");
        QTemporaryDir interfaces;
        // The probe to localhost travels over the loopback interface. Describing that interface as
        // a wwan device turns the answer that gives WiFi elsewhere, a 204, into the cellular
        // status.
        QVERIFY(QDir(interfaces.path()).mkpath(QStringLiteral("lo")));
        QFile uevent(interfaces.filePath(QStringLiteral("lo/uevent")));
        QVERIFY(uevent.open(QIODevice::WriteOnly));
        uevent.write("INTERFACE=lo\nDEVTYPE=wwan\n");
        // Closing writes the buffered text out, so the monitor finds the complete file when it is
        // asked.
        uevent.close();
        LinuxReachability reachability(QUrl(QStringLiteral("http://localhost:%1/").arg(server.port())),
                                       QString(), 1000, interfaces.path());
        const Asked asked = ask(*reachability.host(QStringLiteral("localhost")));
        QVERIFY2(asked.fault.isEmpty(), qPrintable(asked.fault));
        QCOMPARE(asked.status, ReachabilityMonitor::ReachableViaCellular);
    }

    void simulatedStatusesFollowTheDeviceState_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<int>("link");
        QTest::addColumn<int>("host");
        QTest::newRow("no state file") << QByteArray() << 0 << 0;
        // A state without a BSSID means not joined, so both the link and the host are out of
        // reach.
        QTest::newRow("not joined") << QByteArray("{}") << 0 << 0;
        QTest::newRow("wifi") << QByteArray("{\"BSSID\": \"01\", \"internet\": \"wifi\"}") << 1 << 1;
        QTest::newRow("cellular") << QByteArray("{\"BSSID\": \"01\", \"internet\": \"cellular\"}") << 1 << 2;
        // The two columns are independent: the link is 1 wherever a BSSID is given, while the host
        // follows the "internet" entry, with 1 for wifi, 2 for cellular and 0 for none.
        QTest::newRow("none") << QByteArray("{\"BSSID\": \"01\", \"internet\": \"none\"}") << 1 << 0;
    }

    void simulatedStatusesFollowTheDeviceState()
    {
        QFETCH(QByteArray, state);
        QFETCH(int, link);
        QFETCH(int, host);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("state.json"));
        // Only the null array of the first row leaves the file out, which tests a missing state
        // file; "{}" is written like the others.
        if (!state.isNull()) {
            // The file is closed at the end of this block, so its content is on disk before the
            // monitors read it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(state);
        }
        SimulatedReachability reachability(path);
        Asked asked = ask(*reachability.localWiFi());
        QVERIFY2(asked.fault.isEmpty(), qPrintable(asked.fault));
        QCOMPARE(int(asked.status), link);
        // Names under .example are reserved for documentation, so an expected 1 or 2 has to come
        // from the state file and not from the network.
        asked = ask(*reachability.host(QStringLiteral("probe.example")));
        QVERIFY2(asked.fault.isEmpty(), qPrintable(asked.fault));
        QCOMPARE(int(asked.status), host);
    }
};

// Nothing here draws, so a QCoreApplication without a display is enough to provide the event loop
// these tests depend on.
QTEST_GUILESS_MAIN(TestReachability)
#include "test_reachability.moc"
