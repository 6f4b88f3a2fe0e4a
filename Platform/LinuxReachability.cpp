#include "Platform/LinuxReachability.h"

#include "Platform/FunctionReachabilityMonitor.h"

#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QList>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

namespace {

// Far more than a probe page; a longer answer is judged on what came so far.
constexpr qsizetype enoughAnswer = 64 * 1024;

bool isCellular(const QString &interfaceDirectory, const QString &name)
{
    QFile uevent(interfaceDirectory + u'/' + name + QStringLiteral("/uevent"));
    if (uevent.open(QIODevice::ReadOnly) && uevent.readAll().contains("DEVTYPE=wwan"))
        return true;
    for (const char *prefix : {"wwan", "rmnet", "ccmni", "ppp"}) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// The interface the kernel would send to the address through: connecting a datagram socket
// picks the route without sending anything.
QString outgoingInterface(const QHostAddress &address, quint16 port)
{
    QUdpSocket socket;
    socket.connectToHost(address, port);
    if (!socket.waitForConnected(0) && socket.state() != QAbstractSocket::ConnectedState)
        return {};
    const QHostAddress local = socket.localAddress();
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().isEqual(local, QHostAddress::TolerantConversion))
                return interface.name();
        }
    }
    return {};
}

QByteArray probeRequest(const QUrl &probe)
{
    const QString path = probe.path(QUrl::FullyEncoded);
    return "GET " + (path.isEmpty() ? QByteArray("/") : path.toUtf8()) +
           " HTTP/1.0\r\nHost: " + probe.host(QUrl::FullyEncoded).toUtf8() +
           "\r\nUser-Agent: Zorvi\r\nConnection: close\r\n\r\n";
}

// Probes a host without ever waiting: the lookup, the connection and the answer run on the
// event loop, all within one time-out. A request made while a probe runs is queued and gets a
// probe of its own afterwards, so each request has exactly one answer, and a fresh one.
class HostMonitor : public ReachabilityMonitor
{
public:
    HostMonitor(QUrl probe, QString expected, int timeoutMilliseconds, QString interfaceDirectory)
        : m_probe(std::move(probe)), m_expected(std::move(expected)),
          m_timeoutMilliseconds(timeoutMilliseconds), m_interfaceDirectory(std::move(interfaceDirectory))
    {
        m_deadline.setSingleShot(true);
        m_deadline.callOnTimeout(&m_context, [this] { finish(NotReachable); });
    }

    ~HostMonitor() override { abandon(); }

    void requestStatus(Answer answer) override
    {
        m_waiting.append(std::move(answer));
        if (m_waiting.size() == 1)
            start();
    }

private:
    void start()
    {
        m_response.clear();
        m_interface.clear();
        m_deadline.start(m_timeoutMilliseconds);
        // Qt posts even a cached or failed lookup's result, so nothing answers from within here.
        m_lookupId = QHostInfo::lookupHost(m_probe.host(), &m_context,
                                           [this](const QHostInfo &info) { lookedUp(info); });
    }

    void lookedUp(const QHostInfo &info)
    {
        // An aborted lookup's result may already have been on its way.
        if (info.lookupId() != m_lookupId)
            return;
        m_lookupId = -1;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            finish(NotReachable);
            return;
        }
        const QHostAddress address = info.addresses().constFirst();
        const quint16 port = quint16(m_probe.port(80));
        m_interface = outgoingInterface(address, port);
        if (m_interface.isEmpty()) {
            finish(NotReachable);
            return;
        }
        m_socket = new QTcpSocket(&m_context);
        QObject::connect(m_socket, &QTcpSocket::connected, &m_context,
                         [this] { m_socket->write(probeRequest(m_probe)); });
        QObject::connect(m_socket, &QTcpSocket::readyRead, &m_context, [this] { read(); });
        // The server closing is the end of the answer; a failure to connect leaves it empty.
        QObject::connect(m_socket, &QTcpSocket::disconnected, &m_context, [this] { judge(); });
        QObject::connect(m_socket, &QTcpSocket::errorOccurred, &m_context, [this] { judge(); });
        m_socket->connectToHost(address, port);
    }

    void read()
    {
        m_response += m_socket->read(enoughAnswer - m_response.size());
        if (m_response.size() >= enoughAnswer)
            judge();
    }

    void judge()
    {
        // A socket that never connected was never opened, and has nothing to read.
        if (m_socket->isReadable())
            m_response += m_socket->read(enoughAnswer - m_response.size());
        if (!LinuxReachability::isExpectedAnswer(m_response, m_expected))
            finish(NotReachable);
        else if (isCellular(m_interfaceDirectory, m_interface))
            finish(ReachableViaCellular);
        else
            finish(ReachableViaWiFi);
    }

    void finish(Status status)
    {
        abandon();
        // Posted, so it never runs inside a socket's signal, and not at all once the monitor is
        // gone; the caller may drop the monitor from within it.
        QTimer::singleShot(0, &m_context, [answer = m_waiting.takeFirst(), status] { answer(status); });
        if (!m_waiting.isEmpty())
            start();
    }

    void abandon()
    {
        m_deadline.stop();
        if (m_lookupId != -1)
            QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
        if (m_socket) {
            // Later, since this may run inside one of its signals; the context deletes it sooner
            // if the monitor goes first.
            QObject::disconnect(m_socket, nullptr, &m_context, nullptr);
            m_socket->deleteLater();
            m_socket = nullptr;
        }
    }

    QUrl m_probe;
    QString m_expected;
    int m_timeoutMilliseconds;
    QString m_interfaceDirectory;
    // The first is being probed; the others wait their turn.
    QList<Answer> m_waiting;
    QTimer m_deadline;
    int m_lookupId = -1;
    QTcpSocket *m_socket = nullptr;
    QString m_interface;
    QByteArray m_response;
    // Receives the lookup, the socket, the time-out and the posted answers: last, so it goes
    // first and takes them all along.
    QObject m_context;
};

} // namespace

LinuxReachability::LinuxReachability(QUrl probe, QString expected, int timeoutMilliseconds,
                                     QString interfaceDirectory)
    : m_probe(std::move(probe)), m_expected(std::move(expected)), m_timeoutMilliseconds(timeoutMilliseconds),
      m_interfaceDirectory(std::move(interfaceDirectory))
{
}

bool LinuxReachability::isExpectedAnswer(const QByteArray &response, const QString &expected)
{
    const qsizetype headerEnd = response.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> statusLine = response.left(response.indexOf("\r\n")).split(' ');
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/"))
        return false;
    const int status = statusLine[1].toInt();
    if (status == 204)
        return true;
    if (status < 200 || status >= 300)
        return false;
    return response.mid(headerEnd + 4).trimmed().startsWith(expected.toUtf8());
}

std::unique_ptr<ReachabilityMonitor> LinuxReachability::localWiFi()
{
    return std::make_unique<FunctionReachabilityMonitor>([directory = m_interfaceDirectory] {
        for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
            const bool wireless =
                QFileInfo::exists(directory + u'/' + interface.name() + QStringLiteral("/wireless"));
            const bool up =
                interface.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::IsRunning);
            if (wireless && up && !interface.addressEntries().isEmpty())
                return ReachabilityMonitor::ReachableViaWiFi;
        }
        return ReachabilityMonitor::NotReachable;
    });
}

std::unique_ptr<ReachabilityMonitor> LinuxReachability::host(const QString &hostName)
{
    QUrl probe = m_probe;
    probe.setHost(hostName);
    return std::make_unique<HostMonitor>(probe, m_expected, m_timeoutMilliseconds, m_interfaceDirectory);
}
