#include "ActivationWatch.h"

#include <QDBusObjectPath>
#include <QTimer>

namespace {

constexpr uint deviceNeedsSecrets = 60;
constexpr uint deviceFailed = 120;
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
    // A device that asks for secrets again after the supplicant gave up has had its key refused;
    // waiting on would only wait for the desktop's password prompt.
    const bool keyRefused = newState == deviceNeedsSecrets && codeForFailure(reason) == JoinResult::Refused;
    if (newState == deviceFailed || keyRefused)
        m_failureReason = reason;
}

JoinResult ActivationWatch::codeForFailure(uint deviceStateReason)
{
    switch (deviceStateReason) {
    case 7:  // no secrets
    case 8:  // the supplicant disconnected: a wrong key
    case 9:  // the supplicant's configuration failed: a key it cannot use
    case 10: // the supplicant failed
        return JoinResult::Refused;
    case 11: // the supplicant timed out
        return JoinResult::TimedOut;
    case 53: // the network is not in range
        return JoinResult::NotInRange;
    default:
        return JoinResult::Failed;
    }
}

std::optional<JoinResult> ActivationWatch::settledCode(const QString &activeConnectionPath, QEventLoop &loop)
{
    // NetworkManager would carry on with an activation that nobody waits for any more.
    if (m_cancelRequested) {
        deactivate(activeConnectionPath);
        return JoinResult::Failed;
    }
    const std::optional<QVariant> state = m_bus.property(
        activeConnectionPath, NetworkManagerBus::activeConnectionInterface, QStringLiteral("State"));
    loop.processEvents(waitingEvents);
    if (m_failureReason)
        return codeForFailure(*m_failureReason);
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

JoinResult ActivationWatch::outcome(const QString &activeConnectionPath, std::chrono::milliseconds limit)
{
    QEventLoop loop;
    std::optional<JoinResult> code;
    const auto check = [&] {
        if (!code && (code = settledCode(activeConnectionPath, loop)))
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
