/*
 * Runs a private D-Bus bus and a wpa_supplicant mock on it, and fills the mock with networks
 * described in the simulated world's JSON. The constructor does all the waiting, so add() can be
 * called as soon as it returns. Calls to the mock go through mock(), which shares one named
 * connection and ends the test when a call is refused. Both the connection name and the
 * environment variable belong to the whole process, so only one instance should live at a time.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

// wpa_supplicant's stand-in (support/wpasupplicant_mock.py) on a private bus of its own, which
// the driver's host reaches as its system bus while the stand-in lives. It manages wlan0, and
// the air holds the networks given to add(), described as the simulated radio's world does.
class SupplicantStandIn
{
public:
    // Each step needs the one before: the bus prints its address, the environment hands it to the
    // mock, and the interface can be added only once the service name is there.
    SupplicantStandIn()
    {
        // A test that crashes takes its bus and daemon with it.
        for (QProcess *process : {&m_bus, &m_daemon})
            process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--print-address=1")});
        // A started process is not enough; the wait is for its first output, the address line.
        if (!m_bus.waitForReadyRead(5000))
            qFatal("dbus-daemon did not start");
        m_address = QString::fromLatin1(m_bus.readLine().trimmed());
        // Has to come before the daemon starts, as the child gets a copy of the environment at
        // that moment.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toLatin1());
        m_daemon.setStandardOutputFile(QProcess::nullDevice());
        m_daemon.start(QStringLiteral(ZORVI_TEST_PYTHON),
                       {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                        QStringLiteral("--template"), QStringLiteral(ZORVI_WPASUPPLICANT_MOCK)});
        QDBusConnection connection = this->connection();
        const QDeadlineTimer deadline(10000);
        // A running Python process has not yet claimed its name, so the name is polled for, every
        // 50 ms and for ten seconds at most.
        while (!connection.interface()->isServiceRegistered(QStringLiteral("fi.w1.wpa_supplicant1"))) {
            if (deadline.hasExpired())
                qFatal("the wpa_supplicant stand-in did not start");
            QThread::msleep(50);
        }
        // The reply carries the object path of wlan0, which add() names as the interface that sees
        // the access point.
        m_interface = mock(QStringLiteral("AddInterface"), {QStringLiteral("wlan0")})
                          .arguments()
                          .value(0)
                          .value<QDBusObjectPath>()
                          .path();
    }
    // Goes in reverse order of the start: daemon, connection, bus. The variable goes last, so a
    // later test does not look for a bus that has ended.
    ~SupplicantStandIn()
    {
        stopDaemon();
        QDBusConnection::disconnectFromBus(connectionName);
        m_bus.kill();
        m_bus.waitForFinished();
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }
    // One object owns the two processes and the variable; a second destructor would take them from
    // under the first.
    SupplicantStandIn(const SupplicantStandIn &) = delete;
    SupplicantStandIn &operator=(const SupplicantStandIn &) = delete;

    // A network of a simulated world: its BSSID, SSID_STR, CHANNEL, RSSI, AP_MODE, WEP and RSN_IE
    // or WPA_IE keys, and of its private part the pass phrase it takes and, with a delay, an
    // association that waits.
    void add(const QJsonObject &network)
    {
        // A network without a private part gives an empty object here, and so no pass phrase and
        // no delay.
        const QJsonObject simulation = network.value(QLatin1String("sim")).toObject();
        const bool wpa = network.contains(QLatin1String("WPA_IE"));
        const bool rsn = network.contains(QLatin1String("RSN_IE"));
        const QStringList psk{QStringLiteral("wpa-psk")};
        const QString name = network.value(QLatin1String("SSID_STR")).toString();
        // The two traits combine into one word: a named network gives an empty word or "stalling",
        // a nameless one "hidden-" or "hidden-stalling".
        QString behaviour =
            simulation.contains(QLatin1String("delay")) ? QStringLiteral("stalling") : QString();
        if (name.isEmpty())
            behaviour.prepend(QStringLiteral("hidden-"));
        // The explicit QVariants keep the frequency an unsigned and the signal a signed 16-bit
        // integer on the bus. Only AP_MODE 1 is ad-hoc; a missing mode reads as 0 and so as
        // infrastructure. The flag after the mode is set for a network with any of WEP, WPA or
        // RSN.
        mock(QStringLiteral("AddAccessPoint"),
             {QVariant::fromValue(QDBusObjectPath(m_interface)),
              network.value(QLatin1String("BSSID")).toString(), name.toUtf8(),
              QVariant::fromValue(frequencyOf(network.value(QLatin1String("CHANNEL")).toInt(1))),
              QVariant::fromValue(static_cast<qint16>(network.value(QLatin1String("RSSI")).toInt(-60))),
              network.value(QLatin1String("AP_MODE")).toInt() == 1 ? QStringLiteral("ad-hoc")
                                                                   : QStringLiteral("infrastructure"),
              network.value(QLatin1String("WEP")).toBool() || wpa || rsn, wpa ? psk : QStringList(),
              rsn ? psk : QStringList(), simulation.value(QLatin1String("passphrase")).toString(),
              behaviour});
    }

    // Leaves the bus and the connection up, so the service goes away but the bus does not. The
    // destructor's second call finds no process and returns at once.
    void stopDaemon()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

private:
    static constexpr const char *connectionName = "wpa_supplicant stand-in";

    // Channel 1 gives 2412 and channel 36 gives 5180; channel 14 does not follow the 5 MHz steps.
    static quint16 frequencyOf(int channel)
    {
        if (channel == 14)
            return 2484;
        return static_cast<quint16>(channel < 14 ? 2407 + 5 * channel : 5000 + 5 * channel);
    }

    // Qt hands back the open connection when the name is already in use, so calling this
    // repeatedly opens no new ones.
    QDBusConnection connection() const
    {
        return QDBusConnection::connectToBus(m_address, QLatin1String(connectionName));
    }

    // Blocks until the mock answers. Callers may read the reply without checking it, since an
    // error reply does not return.
    QDBusMessage mock(const QString &method, const QVariantList &arguments) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("fi.w1.wpa_supplicant1"), QStringLiteral("/fi/w1/wpa_supplicant1"),
            QStringLiteral("org.freedesktop.DBus.Mock"), method);
        message.setArguments(arguments);
        const QDBusMessage reply = connection().call(message);
        if (reply.type() != QDBusMessage::ReplyMessage)
            qFatal("the stand-in refused %s: %s", qPrintable(method), qPrintable(reply.errorMessage()));
        return reply;
    }

    QProcess m_bus;
    QProcess m_daemon;
    QString m_address;
    // Object path of wlan0 in the mock; empty until the end of the constructor.
    QString m_interface;
};
