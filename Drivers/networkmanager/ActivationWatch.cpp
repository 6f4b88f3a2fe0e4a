#include "ActivationWatch.h"

#include <QDBusObjectPath>
#include <QTimer>

namespace {

constexpr uint deviceNeedsSecrets = 60;
constexpr uint deviceFailed = 120;
// NMDeviceStateReason
constexpr uint noSecrets = 7;
constexpr uint supplicantDisconnected = 8;
constexpr uint supplicantTimedOut = 11;
constexpr uint ssidNotFound = 53;
constexpr uint activeConnectionActivated = 2;
constexpr uint activeConnectionDeactivated = 4;

constexpr std::chrono::milliseconds pollInterval{100};
constexpr std::chrono::milliseconds reasonGrace{1000};

// NetworkManager's signals reach the watch only through the event loop of the thread that joins;
// that thread may be a caller's own, with a window on it, whose input must wait.
constexpr QEventLoop::ProcessEventsFlags waitingEvents = QEventLoop::ExcludeUserInputEvents;

const QString stateChanged = QStringLiteral("StateChanged");
const QString connectionNotActive = QStringLiteral("org.freedesktop.NetworkManager.ConnectionNotActive");

} // namespace

ActivationWatch::ActivationWatch(const NetworkManagerBus &bus, const QString &devicePath,
                                 const std::atomic<bool> &cancelRequested)
    : m_bus(bus), m_devicePath(devicePath), m_cancelRequested(cancelRequested)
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

std::optional<JoinResult> ActivationWatch::settledCode(const QString &activeConnectionPath, QEventLoop &loop,
                                                       Key key)
{
    // NetworkManager would carry on with an activation that nobody waits for any more.
    if (m_cancelRequested) {
        deactivate(activeConnectionPath);
        return JoinResult::Failed;
    }
    const std::optional<QVariant> state = m_bus.property(
        activeConnectionPath, NetworkManagerBus::activeConnectionInterface, QStringLiteral("State"));
    loop.processEvents(waitingEvents);
    if (m_failureReason) {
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
        NetworkManagerBus::logFailure(QStringLiteral("Ending the cancelled activation"), reply);
}

JoinResult ActivationWatch::outcome(const QString &activeConnectionPath, std::chrono::milliseconds limit,
                                    Key key)
{
    QEventLoop loop;
    std::optional<JoinResult> code;
    const auto check = [&] {
        if (!code && (code = settledCode(activeConnectionPath, loop, key)))
            loop.quit();
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    poll.start(pollInterval);
    check();
    if (!code)
        loop.exec(waitingEvents);
    return code.value_or(JoinResult::TimedOut);
}
