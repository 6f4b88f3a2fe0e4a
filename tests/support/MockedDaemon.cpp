/*
 * Brings up a private D-Bus bus and a python-dbusmock process on it, and talks to the mock over
 * one named connection. The constructor returns once the service name is registered, so callMock()
 * can be used straight away; stop() takes the daemon off the bus, and the destructor then drops
 * the connection and ends the bus. The bus address travels in the process environment, so two
 * instances alive at once would overwrite each other's.
 */
#include "MockedDaemon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {
constexpr int startLimitMilliseconds = 10'000;
} // namespace

MockedDaemon::MockedDaemon(const QString &service, const QString &templatePath, const QString &parameters)
    : m_service(service), m_connectionName(service + QStringLiteral(" stand-in"))
{
    // The modifier runs in the child before it executes its program, so it has to be set before
    // start().
    for (QProcess *process : {&m_bus, &m_daemon})
        process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    if (!m_bus.waitForReadyRead(startLimitMilliseconds))
        qFatal("the private bus did not start: %s", qPrintable(m_bus.errorString()));
    // The address comes as a line of text; its line break must not become part of the address.
    const QByteArray address = m_bus.readLine().trimmed();
    // Set before the daemon starts, which inherits the environment and finds the bus for --system
    // there.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);

    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                          QStringLiteral("--template"), templatePath};
    if (!parameters.isEmpty())
        arguments << QStringLiteral("--parameters") << parameters;
    m_daemon.start(QStringLiteral(ZORVI_TEST_PYTHON), arguments);
    QDBusConnection connection = QDBusConnection::connectToBus(QString::fromUtf8(address), m_connectionName);
    const QDeadlineTimer deadline(startLimitMilliseconds);
    while (!connection.interface()->isServiceRegistered(m_service)) {
        // A process that has already ended, say on a template that does not load, ends the wait at
        // once instead of after ten seconds.
        if (deadline.hasExpired() || m_daemon.state() == QProcess::NotRunning)
            qFatal("the stand-in for %s did not come up on the private bus", qPrintable(m_service));
        QThread::msleep(20);
    }
}

MockedDaemon::~MockedDaemon()
{
    stop();
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_bus.terminate();
    m_bus.waitForFinished();
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

void MockedDaemon::stop()
{
    // The destructor calls this again after a test has, so a second call must do nothing.
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    m_daemon.waitForFinished();
    QDBusConnection connection(m_connectionName);
    const QDeadlineTimer deadline(startLimitMilliseconds);
    // Waits for the bus to drop the name too, and after ten seconds goes on without failing.
    while (connection.interface()->isServiceRegistered(m_service) && !deadline.hasExpired())
        QThread::msleep(20);
}

QDBusMessage MockedDaemon::callMock(const QString &path, const QString &method,
                                    const QVariantList &arguments) const
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection(m_connectionName).call(call);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qFatal("the stand-in for %s refused %s: %s", qPrintable(m_service), qPrintable(method),
               qPrintable(reply.errorMessage()));
    return reply;
}
