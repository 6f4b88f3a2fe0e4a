#include "IwdStandIn.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

namespace {
const QString iwdService = QStringLiteral("net.connman.iwd");
constexpr int startLimitMilliseconds = 10'000;
} // namespace

IwdStandIn::IwdStandIn(bool extendedServiceSet) : m_connectionName(QStringLiteral("iwd-stand-in"))
{
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    if (!m_bus.waitForReadyRead(startLimitMilliseconds))
        qFatal("the private bus did not start: %s", qPrintable(m_bus.errorString()));
    const QByteArray address = m_bus.readLine().trimmed();
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);

    m_iwd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_iwd.setStandardOutputFile(QProcess::nullDevice());
    m_iwd.start(
        QStringLiteral(ZORVI_TEST_PYTHON),
        {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
         QStringLiteral(ZORVI_SOURCE_DIR "/tests/support/iwd_mock.py"), QStringLiteral("--parameters"),
         extendedServiceSet ? QStringLiteral(R"({"extended_service_set": true})") : QStringLiteral("{}")});
    QDBusConnection connection = QDBusConnection::connectToBus(QString::fromUtf8(address), m_connectionName);
    const QDeadlineTimer deadline(startLimitMilliseconds);
    while (!connection.interface()->isServiceRegistered(iwdService)) {
        if (deadline.hasExpired() || m_iwd.state() == QProcess::NotRunning)
            qFatal("the iwd stand-in did not come up on the private bus");
        QThread::msleep(20);
    }
}

IwdStandIn::~IwdStandIn()
{
    stop();
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_bus.terminate();
    m_bus.waitForFinished();
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

void IwdStandIn::stop()
{
    if (m_iwd.state() == QProcess::NotRunning)
        return;
    m_iwd.terminate();
    m_iwd.waitForFinished();
    QDBusConnection connection(m_connectionName);
    const QDeadlineTimer deadline(startLimitMilliseconds);
    while (connection.interface()->isServiceRegistered(iwdService) && !deadline.hasExpired())
        QThread::msleep(20);
}

QString IwdStandIn::callMock(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(iwdService, QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection(m_connectionName).call(call);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qFatal("the iwd stand-in refused %s: %s", qPrintable(method), qPrintable(reply.errorMessage()));
    return reply.arguments().value(0).toString();
}

QString IwdStandIn::addNetwork(const QString &name, const QString &type, int signal,
                               const QString &passphrase, const QStringList &addresses)
{
    return callMock(QStringLiteral("AddNetwork"),
                    {name, type, QVariant::fromValue(qint16(signal)), passphrase, addresses, false});
}

void IwdStandIn::addHiddenAccessPoint(const QString &address, int signal, const QString &type)
{
    callMock(QStringLiteral("AddHiddenAccessPoint"),
             {address, QVariant::fromValue(qint16(signal)), type, QString(), QString()});
}

void IwdStandIn::setJoinOutcome(const QString &networkPath, const QString &outcome)
{
    callMock(QStringLiteral("SetJoinOutcome"), {networkPath, outcome});
}
