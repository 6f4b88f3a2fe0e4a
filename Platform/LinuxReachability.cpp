#include "Platform/LinuxReachability.h"

#include "Platform/FunctionReachabilityMonitor.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QUdpSocket>

namespace {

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

QByteArray fetch(const QHostAddress &address, const QUrl &probe, int timeoutMilliseconds)
{
    QDeadlineTimer deadline(timeoutMilliseconds);
    QTcpSocket socket;
    socket.connectToHost(address, quint16(probe.port(80)));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return {};
    const QByteArray path =
        probe.path(QUrl::FullyEncoded).isEmpty() ? QByteArray("/") : probe.path(QUrl::FullyEncoded).toUtf8();
    socket.write("GET " + path + " HTTP/1.0\r\nHost: " + probe.host(QUrl::FullyEncoded).toUtf8() +
                 "\r\nUser-Agent: Zorvi\r\nConnection: close\r\n\r\n");
    QByteArray response;
    constexpr qsizetype enough = 64 * 1024;
    while (response.size() < enough && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        response += socket.readAll();
    }
    return response;
}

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
    return std::make_unique<FunctionReachabilityMonitor>(
        [probe, expected = m_expected, timeout = m_timeoutMilliseconds, directory = m_interfaceDirectory] {
            const QList<QHostAddress> addresses = QHostInfo::fromName(probe.host()).addresses();
            if (addresses.isEmpty())
                return ReachabilityMonitor::NotReachable;
            const QHostAddress &address = addresses.first();
            const QString interface = outgoingInterface(address, quint16(probe.port(80)));
            if (interface.isEmpty() || !isExpectedAnswer(fetch(address, probe, timeout), expected))
                return ReachabilityMonitor::NotReachable;
            return isCellular(directory, interface) ? ReachabilityMonitor::ReachableViaCellular
                                                    : ReachabilityMonitor::ReachableViaWiFi;
        });
}
