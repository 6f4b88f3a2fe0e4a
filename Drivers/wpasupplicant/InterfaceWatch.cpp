#include "InterfaceWatch.h"

#include <QTimer>

namespace {

constexpr std::chrono::milliseconds pollInterval{100};
// wpa_supplicant tries a network again and again; three attempts that end before the key
// handshake mean the access point does not answer.
constexpr int attemptsBeforeTimeOut = 3;
// A network asked for by name is out of range when this many scans end without an attempt on it.
constexpr int scansBeforeNotInRange = 3;
// IEEE 802.11's status code "unspecified failure", which an access point gives to an SAE confirm
// made with another password ("CTRL-EVENT-AUTH-REJECT ... auth_type=3 auth_transaction=2
// status_code=1"); the daemon then disables the network for a while (CONN_FAILED) rather than say
// the key is wrong.
constexpr int unspecifiedFailure = 1;

// The bus's signals reach the watch only through the event loop of the joining thread, which may
// be a caller's own with a window on it, whose input must wait.
constexpr QEventLoop::ProcessEventsFlags waitingEvents = QEventLoop::ExcludeUserInputEvents;

const QString propertiesChangedSignal = QStringLiteral("PropertiesChanged");
const QString scanDoneSignal = QStringLiteral("ScanDone");
const QString bssRemovedSignal = QStringLiteral("BSSRemoved");
// wpa_supplicant 2.11 says a wrong key outright; 2.10 has no such signal.
const QString pskMismatchSignal = QStringLiteral("PskMismatch");

bool isAttempt(const QString &state)
{
    return state == u"authenticating" || state == u"associating" || state == u"associated";
}

bool isHandshake(const QString &state)
{
    return state == u"4way_handshake" || state == u"group_handshake";
}

bool isIdle(const QString &state)
{
    return state == u"disconnected" || state == u"scanning" || state == u"inactive";
}

struct Subscription
{
    const QString &interface;
    const QString &signal;
    const char *slot;
};

const Subscription subscriptions[] = {
    {SupplicantBus::propertiesInterface, propertiesChangedSignal,
     SLOT(propertiesChanged(QString, QVariantMap, QStringList))},
    {SupplicantBus::interfaceInterface, scanDoneSignal, SLOT(scanDone(bool))},
    {SupplicantBus::interfaceInterface, bssRemovedSignal, SLOT(bssRemoved(QDBusObjectPath))},
    {SupplicantBus::interfaceInterface, pskMismatchSignal, SLOT(pskMismatch())},
};

} // namespace

InterfaceWatch::InterfaceWatch(const SupplicantBus &bus, const QString &interfacePath,
                               const std::atomic<bool> &cancelRequested)
    : m_bus(bus), m_interfacePath(interfacePath), m_cancelRequested(cancelRequested)
{
    QDBusConnection connection = m_bus.connection();
    for (const Subscription &subscription : subscriptions)
        connection.connect(SupplicantBus::service, m_interfacePath, subscription.interface,
                           subscription.signal, this, subscription.slot);
}

InterfaceWatch::~InterfaceWatch()
{
    QDBusConnection connection = m_bus.connection();
    for (const Subscription &subscription : subscriptions)
        connection.disconnect(SupplicantBus::service, m_interfacePath, subscription.interface,
                              subscription.signal, this, subscription.slot);
}

void InterfaceWatch::propertiesChanged(const QString &interface, const QVariantMap &changed,
                                       const QStringList &)
{
    if (interface != SupplicantBus::interfaceInterface)
        return;
    if (const auto reason = changed.constFind(QStringLiteral("DisconnectReason")); reason != changed.cend())
        m_disconnectReason = reason->toInt();
    if (const auto status = changed.constFind(QStringLiteral("AuthStatusCode")); status != changed.cend())
        m_authenticationRejected = m_authenticationRejected || status->toInt() == unspecifiedFailure;
    if (const auto state = changed.constFind(QStringLiteral("State")); state != changed.cend())
        m_unjudgedStates.append(state->toString());
}

void InterfaceWatch::scanDone(bool)
{
    m_scanDone = true;
    ++m_scansEnded;
}

void InterfaceWatch::bssRemoved(const QDBusObjectPath &path)
{
    m_removedBss.append(path.path());
}

void InterfaceWatch::pskMismatch()
{
    m_keyMismatch = true;
}

template <typename Result>
std::optional<Result> InterfaceWatch::waitFor(std::chrono::milliseconds limit,
                                              const std::function<std::optional<Result>()> &settled)
{
    QEventLoop loop;
    std::optional<Result> result;
    const auto check = [&] {
        if (!result && (result = settled()))
            loop.quit();
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    poll.start(pollInterval);
    loop.processEvents(waitingEvents);
    check();
    if (!result)
        loop.exec(waitingEvents);
    return result;
}

bool InterfaceWatch::waitForScanDone(std::chrono::milliseconds limit)
{
    return waitFor<bool>(limit,
                         [this]() -> std::optional<bool> {
                             return m_scanDone ? std::optional<bool>(true) : std::nullopt;
                         })
        .value_or(false);
}

void InterfaceWatch::logFailure(const QString &what) const
{
    SupplicantBus::log(m_disconnectReason
                           ? QStringLiteral("%1 (disconnect reason %2)").arg(what).arg(*m_disconnectReason)
                           : what);
}

std::optional<JoinResult> InterfaceWatch::judge(const QString &state, const QString &networkPath,
                                                Authentication authentication)
{
    if (state == m_lastState)
        return std::nullopt;
    m_lastState = state;
    if (state == u"completed") {
        // Still the network left behind, until the daemon has moved on to this one.
        const std::optional<QVariant> current = m_bus.property(
            m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("CurrentNetwork"));
        if (current && current->value<QDBusObjectPath>().path() == networkPath)
            return JoinResult::Joined;
        return std::nullopt;
    }
    if (state == u"interface_disabled") {
        logFailure(QStringLiteral("The interface was disabled during the join"));
        return JoinResult::Failed;
    }
    if (!m_sinceIdle) {
        m_sinceIdle = isIdle(state);
        return std::nullopt;
    }
    if (isAttempt(state))
        m_attempting = true;
    if (isHandshake(state))
        m_handshake = true;
    if (!isIdle(state) || !(m_attempting || m_handshake))
        return std::nullopt;
    // Dropped in the key handshake: the access point did not take the key ("4-Way Handshake
    // failed - pre-shared key may be incorrect"), and the daemon disables the network for a while.
    if (m_handshake) {
        logFailure(QStringLiteral("The key handshake failed: the key may be wrong"));
        return JoinResult::Refused;
    }
    if (authentication == Authentication::Sae && m_authenticationRejected) {
        logFailure(QStringLiteral("The access point turned the SAE exchange down: the key may be wrong"));
        return JoinResult::Refused;
    }
    m_attempting = false;
    if (++m_failedAttempts < attemptsBeforeTimeOut)
        return std::nullopt;
    logFailure(QStringLiteral("The access point did not answer %1 attempts").arg(m_failedAttempts));
    return JoinResult::TimedOut;
}

void InterfaceWatch::noteStateBeforeSelecting()
{
    const std::optional<QVariant> state =
        m_bus.property(m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("State"));
    m_sinceIdle = !state || isIdle(state->toString()) || state->toString() == u"completed";
}

JoinResult InterfaceWatch::outcome(const QString &networkPath, const QString &bssPath,
                                   Authentication authentication, std::chrono::milliseconds limit)
{
    m_unjudgedStates.clear();
    m_lastState.clear();
    m_disconnectReason.reset();
    m_keyMismatch = false;
    m_attempting = m_handshake = m_authenticationRejected = false;
    m_failedAttempts = 0;
    m_scansEnded = 0;
    const std::optional<JoinResult> result = waitFor<JoinResult>(limit, [&]() -> std::optional<JoinResult> {
        if (m_cancelRequested)
            return JoinResult::Failed;
        if (m_keyMismatch) {
            logFailure(QStringLiteral("wpa_supplicant says the key is wrong"));
            return JoinResult::Refused;
        }
        // A state can change and change back between two signals; the poll adds what the daemon
        // says now, which the signals may not have brought yet.
        if (m_unjudgedStates.isEmpty()) {
            if (const std::optional<QVariant> state = m_bus.property(
                    m_interfacePath, SupplicantBus::interfaceInterface, QStringLiteral("State")))
                m_unjudgedStates.append(state->toString());
        }
        while (!m_unjudgedStates.isEmpty()) {
            if (const std::optional<JoinResult> judged =
                    judge(m_unjudgedStates.takeFirst(), networkPath, authentication))
                return judged;
        }
        if (!bssPath.isEmpty() && m_removedBss.contains(bssPath)) {
            logFailure(QStringLiteral("The network went out of range during the join"));
            return JoinResult::NotInScan;
        }
        // wpa_supplicant scans on and on for a name nothing answers to.
        const bool tried = m_attempting || m_handshake || m_failedAttempts > 0;
        if (bssPath.isEmpty() && !tried && m_scansEnded >= scansBeforeNotInRange) {
            logFailure(QStringLiteral("No access point answered to the name in %1 scans").arg(m_scansEnded));
            return JoinResult::NotInRange;
        }
        return std::nullopt;
    });
    if (!result)
        logFailure(QStringLiteral("The join did not end within %1 s").arg(limit.count() / 1000));
    return result.value_or(JoinResult::TimedOut);
}
