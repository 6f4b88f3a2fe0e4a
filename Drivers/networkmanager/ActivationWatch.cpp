#include "ActivationWatch.h"

#include <QTimer>

namespace {

constexpr uint deviceNeedsSecrets = 60;
constexpr uint deviceFailed = 120;
constexpr uint activeConnectionActivated = 2;
constexpr uint activeConnectionDeactivated = 4;

constexpr std::chrono::milliseconds pollInterval{100};
constexpr std::chrono::milliseconds reasonGrace{1000};

// NetworkManager's signals reach the watch only through the event loop. The user's input waits,
// as it waits for any association; a timer of the application's may run meanwhile, though not the
// one whose handler started this join (Qt does not fire a timer inside its own handler).
constexpr QEventLoop::ProcessEventsFlags waitingEvents = QEventLoop::ExcludeUserInputEvents;

const QString stateChanged = QStringLiteral("StateChanged");

} // namespace

ActivationWatch::ActivationWatch(const NetworkManagerBus &bus, const QString &devicePath)
    : m_bus(bus), m_devicePath(devicePath)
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
    const bool keyRefused = newState == deviceNeedsSecrets && codeForFailure(reason) == refused;
    if (newState == deviceFailed || keyRefused)
        m_failureReason = reason;
}

int ActivationWatch::codeForFailure(uint deviceStateReason)
{
    switch (deviceStateReason) {
    case 7:  // no secrets
    case 8:  // the supplicant disconnected: a wrong key
    case 9:  // the supplicant's configuration failed: a key it cannot use
    case 10: // the supplicant failed
        return refused;
    case 11: // the supplicant timed out
        return timedOut;
    case 53: // the network is not in range
        return notInRange;
    default:
        return failed;
    }
}

std::optional<int> ActivationWatch::settledCode(const QString &activeConnectionPath, QEventLoop &loop)
{
    const std::optional<QVariant> state = m_bus.property(
        activeConnectionPath, NetworkManagerBus::activeConnectionInterface, QStringLiteral("State"));
    loop.processEvents(waitingEvents);
    if (m_failureReason)
        return codeForFailure(*m_failureReason);
    if (state && state->toUInt() == activeConnectionActivated)
        return joined;
    // NetworkManager removes an active connection soon after it ends; the device's reason may
    // still be on its way.
    if (!state || state->toUInt() == activeConnectionDeactivated) {
        if (!m_endedAt)
            m_endedAt = QDeadlineTimer(reasonGrace);
        if (m_endedAt->hasExpired())
            return failed;
    }
    return std::nullopt;
}

int ActivationWatch::outcome(const QString &activeConnectionPath, std::chrono::milliseconds limit)
{
    QEventLoop loop;
    std::optional<int> code;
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
    return code.value_or(timedOut);
}
