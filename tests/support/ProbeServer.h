#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <memory>

// A probe server on loopback in a thread of its own: it answers every request with the same
// text after a delay, with blocking calls, so the event loop of the thread under test stays free
// for the monitor being measured.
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
