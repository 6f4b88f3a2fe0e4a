#include "Platform/LinuxReachability.h"
#include "Platform/SimulatedReachability.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

// The internet check's two monitors: a real probe of a host, and the simulated device's state.
class TestReachability : public QObject
{
    Q_OBJECT

private:
    // A probe server on loopback in a thread of its own (the probe blocks the thread that asks).
    class ProbeServer : public QThread
    {
    public:
        explicit ProbeServer(QByteArray answer, int delayMilliseconds = 0)
            : m_answer(std::move(answer)), m_delay(delayMilliseconds)
        {
            start();
            while (!m_port.load())
                QThread::msleep(1);
        }
        ~ProbeServer() override
        {
            m_stop = true;
            wait();
        }
        quint16 port() const { return m_port.load(); }

    protected:
        void run() override
        {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost);
            m_port = server.serverPort();
            while (!m_stop) {
                if (!server.waitForNewConnection(20))
                    continue;
                std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
                client->waitForReadyRead(1000);
                client->readAll();
                QThread::msleep(m_delay);
                client->write(m_answer);
                client->flush();
                client->disconnectFromHost();
                if (client->state() != QAbstractSocket::UnconnectedState)
                    client->waitForDisconnected(1000);
            }
        }

    private:
        QByteArray m_answer;
        int m_delay;
        std::atomic<quint16> m_port{0};
        std::atomic<bool> m_stop{false};
    };

    static ReachabilityMonitor::Status probe(quint16 port, int timeout = 1000)
    {
        LinuxReachability reachability(QUrl(QStringLiteral("http://localhost:%1/check").arg(port)),
                                       QStringLiteral("online"), timeout);
        return reachability.host(QStringLiteral("localhost"))->currentStatus();
    }

private slots:
    void probeAnswersTellTheInternetFromAPortal_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::newRow("expected page")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nonline\n") << 1;
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << 1;
        QTest::newRow("portal redirect")
            << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://portal/\r\n\r\n") << 0;
        QTest::newRow("portal page") << QByteArray("HTTP/1.1 200 OK\r\n\r\n<html>Log in to CityNet</html>")
                                     << 0;
        QTest::newRow("server error") << QByteArray("HTTP/1.1 503 Unavailable\r\n\r\nonline") << 0;
        QTest::newRow("not http") << QByteArray("SSH-2.0-OpenSSH\r\n") << 0;
        QTest::newRow("nothing") << QByteArray() << 0;
    }

    void probeAnswersTellTheInternetFromAPortal()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        ProbeServer server(answer);
        QCOMPARE(int(probe(server.port())), status);
    }

    void probeGivesUpAtItsTimeOut()
    {
        ProbeServer server("HTTP/1.1 200 OK\r\n\r\nonline", 1500);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(probe(server.port(), 300), ReachabilityMonitor::NotReachable);
        QVERIFY(timer.elapsed() < 1200);
    }

    void deadOrUnknownHostsAreNotReachable()
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const quint16 port = closed.serverPort();
        closed.close();
        QCOMPARE(probe(port), ReachabilityMonitor::NotReachable);
        LinuxReachability reachability(QUrl(QStringLiteral("http://example.invalid/")), QString(), 300);
        QCOMPARE(reachability.host(QStringLiteral("host.invalid"))->currentStatus(),
                 ReachabilityMonitor::NotReachable);
    }

    void onlyAWirelessInterfaceCountsForTheLink()
    {
        // No interface of this machine is listed as wireless in an empty interface directory.
        QTemporaryDir interfaces;
        LinuxReachability reachability(QUrl(QStringLiteral("http://localhost/")), QString(), 300,
                                       interfaces.path());
        QCOMPARE(reachability.localWiFi()->currentStatus(), ReachabilityMonitor::NotReachable);
        // The loopback interface is up with an address: dressed as wireless, it passes.
        QVERIFY(QDir(interfaces.path()).mkpath(QStringLiteral("lo/wireless")));
        QCOMPARE(reachability.localWiFi()->currentStatus(), ReachabilityMonitor::ReachableViaWiFi);
    }

    void aCellularRouteIsStatusTwo()
    {
        ProbeServer server("HTTP/1.1 204 No Content\r\n\r\n");
        QTemporaryDir interfaces;
        QVERIFY(QDir(interfaces.path()).mkpath(QStringLiteral("lo")));
        QFile uevent(interfaces.filePath(QStringLiteral("lo/uevent")));
        QVERIFY(uevent.open(QIODevice::WriteOnly));
        uevent.write("INTERFACE=lo\nDEVTYPE=wwan\n");
        uevent.close();
        LinuxReachability reachability(QUrl(QStringLiteral("http://localhost:%1/").arg(server.port())),
                                       QString(), 1000, interfaces.path());
        QCOMPARE(reachability.host(QStringLiteral("localhost"))->currentStatus(),
                 ReachabilityMonitor::ReachableViaCellular);
    }

    void simulatedStatusesFollowTheDeviceState_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<int>("link");
        QTest::addColumn<int>("host");
        QTest::newRow("no state file") << QByteArray() << 0 << 0;
        QTest::newRow("not joined") << QByteArray("{}") << 0 << 0;
        QTest::newRow("wifi") << QByteArray("{\"BSSID\": \"01\", \"internet\": \"wifi\"}") << 1 << 1;
        QTest::newRow("cellular") << QByteArray("{\"BSSID\": \"01\", \"internet\": \"cellular\"}") << 1 << 2;
        QTest::newRow("none") << QByteArray("{\"BSSID\": \"01\", \"internet\": \"none\"}") << 1 << 0;
    }

    void simulatedStatusesFollowTheDeviceState()
    {
        QFETCH(QByteArray, state);
        QFETCH(int, link);
        QFETCH(int, host);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("state.json"));
        if (!state.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(state);
        }
        SimulatedReachability reachability(path);
        QCOMPARE(int(reachability.localWiFi()->currentStatus()), link);
        QCOMPARE(int(reachability.host(QStringLiteral("probe.example"))->currentStatus()), host);
    }
};

QTEST_GUILESS_MAIN(TestReachability)
#include "test_reachability.moc"
