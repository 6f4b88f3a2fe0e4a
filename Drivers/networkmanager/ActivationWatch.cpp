#include "ActivationWatch.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QTimer>

namespace {

constexpr uint deviceNeedsSecrets = 60;
// NMDeviceState: past the key exchange, getting addresses (DHCP), up to fully activated.
constexpr uint deviceConfiguringAddresses = 70;
constexpr uint deviceActivated = 100;
constexpr uint deviceFailed = 120;
// NMDeviceStateReason
constexpr uint ipConfigUnavailable = 5;
constexpr uint dhcpStartFailed = 15;
constexpr uint dhcpError = 16;
constexpr uint dhcpFailed = 17;
constexpr uint noSecrets = 7;
constexpr uint supplicantDisconnected = 8;
constexpr uint supplicantTimedOut = 11;
constexpr uint ssidNotFound = 53;
constexpr uint activeConnectionActivated = 2;
constexpr uint activeConnectionDeactivated = 4;

constexpr std::chrono::milliseconds pollInterval{100};
constexpr std::chrono::milliseconds reasonGrace{1000};
// A scan's results reach NetworkManager over a second or so: one that ends as little after the
// access point was heard may still have heard it.
constexpr qint64 unheardGraceSeconds = 1;

// NetworkManager's signals reach the watch only through the event loop of the thread that joins;
// that thread may be a caller's own, with a window on it, whose input must wait.
constexpr QEventLoop::ProcessEventsFlags waitingEvents = QEventLoop::ExcludeUserInputEvents;

const QString stateChanged = QStringLiteral("StateChanged");
const QString connectionNotActive = QStringLiteral("org.freedesktop.NetworkManager.ConnectionNotActive");

} // namespace

ActivationWatch::ActivationWatch(const NetworkManagerBus &bus, const QString &devicePath,
                                 const QString &accessPointPath, const std::atomic<bool> &cancelRequested,
                                 QDeadlineTimer budget)
    : m_bus(bus), m_devicePath(devicePath), m_accessPointPath(accessPointPath),
      m_cancelRequested(cancelRequested), m_budget(budget)
{
    m_bus.connection().connect(NetworkManagerBus::service, m_devicePath, NetworkManagerBus::deviceInterface,
                               stateChanged, this, SLOT(deviceStateChanged(uint, uint, uint)));
}

ActivationWatch::~ActivationWatch()
{
    m_bus.connection().disconnect(NetworkManagerBus::service, m_devicePath,
                                  NetworkManagerBus::deviceInterface, stateChanged, this,
                                  SLOT(deviceStateChanged(uint, uint, uint)));
}

void ActivationWatch::deviceStateChanged(uint newState, uint, uint reason)
{
    // After the supplicant gave up on the key, NetworkManager asks secret agents for another and,
    // with none, fails for want of secrets: the refusal came first, and is what the user needs.
    if (m_failureReason)
        return;
    if (newState >= deviceConfiguringAddresses && newState <= deviceActivated)
        m_associated = true;
    // Waiting on after a refused key would only wait for the desktop's password prompt.
    const bool keyRefused = newState == deviceNeedsSecrets && reason == supplicantDisconnected;
    if (newState == deviceFailed || keyRefused)
        m_failureReason = reason;
}

JoinResult ActivationWatch::codeForFailure(uint deviceStateReason, Key key)
{
    switch (deviceStateReason) {
    // Holding a key, NetworkManager asks for another when the access point has not answered in
    // time, and then fails for want of it.
    case noSecrets:
        return key == Key::Held ? JoinResult::TimedOut : JoinResult::Failed;
    case supplicantDisconnected: // the key exchange failed: "4-Way Handshake failed"
        return JoinResult::Refused;
    case supplicantTimedOut:
        return JoinResult::TimedOut;
    case ssidNotFound:
        return JoinResult::NotInRange;
    default:
        return JoinResult::Failed;
    }
}

std::optional<JoinResult> ActivationWatch::settledCode(const QString &activeConnectionPath, Key key)
{
    const std::optional<QVariant> state = m_bus.property(
        activeConnectionPath, NetworkManagerBus::activeConnectionInterface, QStringLiteral("State"));
    // The device's signals sent before the answer above are handled before it is read.
    QCoreApplication::processEvents(waitingEvents);
    if (m_failureReason) {
        // The network took the device and gave it no address: joined, as a driver of the radio
        // itself would say, and the internet check tells the rest. An access point that left the
        // air meanwhile ends the same way, and is a failed join.
        if (m_associated && (*m_failureReason == ipConfigUnavailable || *m_failureReason == dhcpStartFailed ||
                             *m_failureReason == dhcpError || *m_failureReason == dhcpFailed))
            return accessPointStays() ? JoinResult::Joined : JoinResult::Failed;
        // A network that is still heard is not out of range: the supplicant stopped trying it
        // after the access point turned its key down, as it does a wrong WPA3 password (the SAE
        // exchange refused, never a key handshake).
        if (*m_failureReason == ssidNotFound && key == Key::Held && m_accessPointPath != u"/" &&
            accessPointStays()) {
            NetworkManagerBus::log(QStringLiteral("NetworkManager stopped looking for a network it still "
                                                  "hears: its access point turned the key down"));
            return JoinResult::Refused;
        }
        if (*m_failureReason == noSecrets && key == Key::Missing)
            NetworkManagerBus::log(QStringLiteral("NetworkManager has no key for the network, and no "
                                                  "secret agent gave it one"));
        return codeForFailure(*m_failureReason, key);
    }
    if (state && state->toUInt() == activeConnectionActivated)
        return JoinResult::Joined;
    // NetworkManager removes an active connection soon after it ends; the device's reason may
    // still be on its way.
    if (!state || state->toUInt() == activeConnectionDeactivated) {
        if (!m_endedAt)
            m_endedAt = QDeadlineTimer(reasonGrace);
        if (m_endedAt->hasExpired())
            return JoinResult::Failed;
    }
    return std::nullopt;
}

void ActivationWatch::deactivate(const QString &activeConnectionPath) const
{
    const QDBusMessage reply = m_bus.call(NetworkManagerBus::managerPath, NetworkManagerBus::managerInterface,
                                          QStringLiteral("DeactivateConnection"),
                                          {QVariant::fromValue(QDBusObjectPath(activeConnectionPath))});
    // One that has ended on its own meanwhile needs nothing more.
    if (NetworkManagerBus::failed(reply) && reply.errorName() != connectionNotActive)
        NetworkManagerBus::logFailure(QStringLiteral("Ending the activation"), reply);
}

bool ActivationWatch::accessPointStays() const
{
    if (m_accessPointPath == u"/")
        return true;
    const std::optional<QVariant> listed =
        m_bus.property(m_devicePath, NetworkManagerBus::wirelessInterface, QStringLiteral("AccessPoints"));
    if (!listed || !NetworkManagerBus::pathsIn(*listed).contains(m_accessPointPath))
        return false;
    // NetworkManager lists an access point for minutes after it was last heard: gone is when a
    // scan has ended since then without hearing it, as the supplicant's own look for it after the
    // link was lost does. LastScan counts milliseconds and LastSeen seconds, of CLOCK_BOOTTIME.
    const std::optional<QVariant> lastScan =
        m_bus.property(m_devicePath, NetworkManagerBus::wirelessInterface, QStringLiteral("LastScan"));
    const std::optional<QVariant> lastSeen = m_bus.property(
        m_accessPointPath, NetworkManagerBus::accessPointInterface, QStringLiteral("LastSeen"));
    if (!lastScan || !lastSeen || lastSeen->toLongLong() < 0)
        return true;
    return lastScan->toLongLong() / 1000 <= lastSeen->toLongLong() + unheardGraceSeconds;
}

void ActivationWatch::waitUntil(const std::function<bool()> &done) const
{
    QEventLoop loop;
    const auto check = [&] {
        if (m_cancelRequested || m_budget.hasExpired() || done())
            loop.quit();
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start(pollInterval);
    if (!(m_cancelRequested || m_budget.hasExpired() || done()))
        loop.exec(waitingEvents);
}

std::optional<QDBusMessage> ActivationWatch::ask(const QString &path, const QString &interface,
                                                 const QString &method, const QVariantList &arguments) const
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(NetworkManagerBus::service, path, interface, method);
    message.setArguments(arguments);
    const auto remaining =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_budget.remainingTimeAsDuration());
    QDBusPendingCallWatcher pending(
        m_bus.connection().asyncCall(message, static_cast<int>(std::max<qint64>(remaining.count(), 1))));
    waitUntil([&pending] { return pending.isFinished(); });
    // A reply that comes after the join has given up is not waited for: NetworkManager then
    // holds an activation nobody follows, as it would had the user dismissed the prompt late.
    if (!pending.isFinished())
        return std::nullopt;
    return pending.reply();
}

JoinResult ActivationWatch::outcome(const QString &activeConnectionPath, Key key)
{
    std::optional<JoinResult> code;
    waitUntil([&] { return (code = settledCode(activeConnectionPath, key)).has_value(); });
    if (code == JoinResult::Joined)
        return *code;
    // On the network, still without an address at the end: joined, as a driver of the radio
    // itself would say, and the internet check tells the rest. NetworkManager goes on asking.
    if (!code && !m_cancelRequested && m_associated)
        return JoinResult::Joined;
    deactivate(activeConnectionPath);
    // A cancelled join may end with any code; one that ran out of time is said as such.
    return code.value_or(m_cancelRequested ? JoinResult::Failed : JoinResult::TimedOut);
}
