#include "Classes/ManualConnection.h"

#include "Classes/UITableViewExAppDelegate.h"
#include "Core/ConnectionAlerts.h"
#include "Core/PrintableText.h"
#include "Core/StoredDate.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/RunLoop.h"

#include <algorithm>

namespace {

const char *failureMessageKey(JoinResult result)
{
    switch (result) {
    case JoinResult::TimedOut:
        return "timeoutMsgKey";
    case JoinResult::Refused:
        return "authenticationFailMsgKey";
    case JoinResult::NotPermitted:
        return "joinNotPermittedMsgKey";
    case JoinResult::NeedsProfile:
        return "enterpriseProfileMsgKey";
    case JoinResult::NotSupported:
        return "securityNotSupportedMsgKey";
    default:
        return "connectFailMsgKey";
    }
}

} // namespace

ManualConnection::ManualConnection(UITableViewExAppDelegate &delegate) : m_delegate(delegate) {}

ManualConnection::~ManualConnection()
{
    cancel();
}

NetworkService::OperationId ManualConnection::ConnectToNetwork(UITableViewExAppDelegate &delegate,
                                                               const Network &wanted,
                                                               const std::optional<QString> &passphrase,
                                                               AttemptAnswer answer,
                                                               std::function<void()> overdue)
{
    return delegate.networkService().run<Attempt>(
        [wanted, passphrase](WirelessDriver &driver, const std::atomic<bool> &cancelled) {
            const QList<ScanRecord> scanned = driver.scan().value_or(QList<ScanRecord>());
            std::optional<ScanRecord> chosen;
            for (const ScanRecord &network : scanned) {
                if (network.SSID_STR == wanted.name &&
                    (wanted.nameFrom != NameFrom::Typed || wanted.mac.isEmpty() ||
                     network.mac() == wanted.mac)) {
                    chosen = network;
                    break;
                }
            }
            if (!chosen && wanted.nameFrom == NameFrom::Typed)
                chosen = hiddenNamed(scanned, wanted);
            if (!chosen)
                return Attempt{};
            // A cancel that came while the operation waited or scanned reaches no driver
            // join, so it has to keep the join from starting.
            if (cancelled)
                return Attempt{JoinResult::Failed, std::nullopt};
            const JoinResult result = driver.associate(*chosen, passphrase);
            // Joined by the name alone, the access point is the one the driver is on now.
            if (result == JoinResult::Joined && chosen->mac().isEmpty())
                chosen = joinedByName(driver, wanted, *chosen);
            return Attempt{result, chosen, driver.passphraseUse()};
        },
        std::move(answer), std::move(overdue));
}

std::optional<ScanRecord> ManualConnection::hiddenNamed(const QList<ScanRecord> &scanned,
                                                        const Network &wanted)
{
    // The hidden access point of that MAC address; without one, the name alone, for the driver
    // to look for among the hidden ones. None with no hidden one in range.
    std::optional<QJsonObject> record;
    for (const ScanRecord &network : scanned) {
        if (network.SSID_STR)
            continue;
        if (wanted.mac.isEmpty())
            record = QJsonObject();
        else if (network.mac() == wanted.mac)
            record = network.dictionary;
    }
    if (!record)
        return std::nullopt;
    return ScanRecord::fromDictionary(*record).named(wanted.name);
}

ScanRecord ManualConnection::joinedByName(WirelessDriver &driver, const Network &wanted,
                                          const ScanRecord &asked)
{
    const std::optional<WirelessDriver::CurrentNetwork> current = driver.currentNetwork();
    if (!current || !current->network || current->network->mac().isEmpty())
        return asked;
    return current->network->named(wanted.name);
}

void ManualConnection::connect(const Network &network, const std::optional<QString> &passphrase,
                               AlertPresenter::Receiver outcomeReceiver, Followers followers)
{
    if (m_inProgress)
        return;
    const std::optional<QString> given = network.security == u"OPEN" ? std::nullopt : passphrase;
    m_inProgress = true;
    m_delegate.setManualJoinUnderWay(true);
    m_joined.reset();
    AlertRequest progress = ConnectionAlerts::progress(localizedString("connectingToNetworkMsgKey") + u' ' +
                                                       PrintableText::escaped(network.name) + u'…');
    progress.buttons = {localizedString("CancelButtonKey")};
    m_progressAlert =
        m_delegate.platform().alerts.show(progress, m_lifetime.guard([this](int) { cancel(); }));
    m_operation = ConnectToNetwork(
        m_delegate, network, given,
        m_lifetime.guard([this, network, given, outcomeReceiver, followers](const Attempt &attempt) {
            driverAnswered(network, given, outcomeReceiver, followers, attempt);
        }),
        m_lifetime.guard([this] {
            m_operation.reset();
            closeProgressAlert();
            finish();
            m_delegate.reportOverdueDriver();
        }));
}

void ManualConnection::driverAnswered(const Network &network, const std::optional<QString> &passphrase,
                                      const AlertPresenter::Receiver &outcomeReceiver,
                                      const Followers &followers, const Attempt &attempt)
{
    m_operation.reset();
    // The old connection is no longer confirmed once the driver has tried another.
    m_delegate.setConnectedSSID(std::nullopt);
    m_CONNECT_RESULT = int(attempt.result);
    if (attempt.result != JoinResult::Joined) {
        closeProgressAlert();
        messageDisplay(network, passphrase, outcomeReceiver, false, followers.tryAgain);
        if (followers.refused)
            followers.refused();
        return;
    }
    m_joined = attempt.joined;
    m_passphraseUse = attempt.passphrase;
    if (m_progressAlert)
        m_progressAlert->setMessage(localizedString("checkingInternetMsgKey"));
    m_wait = std::make_unique<InternetWait>(
        m_delegate.platform().runLoop, m_lifetime.guard([this](std::function<void(bool)> answer) {
            m_delegate.ConnectionReachability(std::move(answer));
        }),
        network.security == u"OPEN" ? 4.0 : 5.0,
        m_lifetime.guard([this, network, passphrase, outcomeReceiver](bool reachable) {
            messageDisplay(network, passphrase, outcomeReceiver, reachable);
        }));
}

// Does nothing without a running attempt, so the destructor can call it at any time. No outcome
// alert follows, and outcomeReceiver is not called.
void ManualConnection::cancel()
{
    if (!m_inProgress)
        return;
    // Empty once the driver has answered; from then on only the wait is left to stop.
    if (m_operation)
        m_delegate.networkService().cancel(*m_operation);
    m_operation.reset();
    m_wait.reset();
    closeProgressAlert();
    finish();
    // Nothing of the attempt is written, but the driver may have left the network it was on.
    m_delegate.markCurrentNetwork();
}

void ManualConnection::finish()
{
    m_inProgress = false;
    m_delegate.setManualJoinUnderWay(false);
}

void ManualConnection::closeProgressAlert()
{
    if (m_progressAlert)
        m_progressAlert->dismiss(0);
    m_progressAlert.reset();
}

void ManualConnection::messageDisplay(const Network &network, const std::optional<QString> &passphrase,
                                      const AlertPresenter::Receiver &outcomeReceiver, bool reachable,
                                      const std::function<void()> &tryAgain)
{
    AlertPresenter::Receiver receiver = outcomeReceiver;
    m_wait.reset();
    AlertRequest outcome;
    if (m_CONNECT_RESULT != 0) {
        m_online = false;
        const auto result = JoinResult(m_CONNECT_RESULT);
        outcome = ConnectionAlerts::outcome(failureMessageKey(result), "CancelButtonKey");
        if (result == JoinResult::NotSupported)
            outcome.message = outcome.message.arg(network.security);
        // A mistyped pass phrase is one button away from its next try, Cancel still first.
        if (result == JoinResult::Refused && tryAgain) {
            outcome.buttons.append(localizedString("TryAgainButtonKey"));
            outcome.cancelButton = 0;
            outcome.defaultButton = 1;
            receiver = [outcomeReceiver, tryAgain](int index) {
                outcomeReceiver(index);
                if (index == 1)
                    tryAgain();
            };
        }
    } else {
        m_online = reachable;
        closeProgressAlert();
        if (m_online) {
            m_delegate.setConnectedSSID(network.name,
                                        m_joined ? std::optional(m_joined->mac()) : std::nullopt);
            m_delegate.setConnectionStatus(QStringLiteral("YES"));
        }
        outcome = ConnectionAlerts::outcome(m_online ? "connectSuccessMsgKey" : "internetAccessErrorMsgKey",
                                            "OkButtonKey");
        // Known networks are found again by their access point's address: without it there is
        // nothing to keep, and the person is told rather than left to look for it.
        if (m_passphraseUse == PassphraseUse::NotTried)
            outcome.message += u' ' + localizedString("passphraseNotTriedMsgKey");
        else if (m_delegate.currentSettings().save_password_flg() == 1 && knownMac(network).isEmpty())
            outcome.message += u' ' + localizedString("notKeptWithoutMacMsgKey");
    }
    finish();
    m_delegate.platform().alerts.show(outcome, receiver);
    // A pass phrase the join never tried may be wrong, and would replace one that works.
    if (m_CONNECT_RESULT == 0 && m_passphraseUse == PassphraseUse::Tried &&
        m_delegate.currentSettings().save_password_flg() == 1)
        savePassword(network, passphrase);
    m_passphraseUse = PassphraseUse::Tried;
    m_CONNECT_RESULT = int(JoinResult::NotInScan);
}

QString ManualConnection::knownMac(const Network &network) const
{
    // A network typed by hand is kept under the access point that was joined, with its name.
    return joinedByHand(network) ? m_joined->mac() : network.mac;
}

bool ManualConnection::joinedByHand(const Network &network) const
{
    return network.nameFrom == NameFrom::Typed && m_joined && !m_joined->mac().isEmpty();
}

void ManualConnection::savePassword(const Network &network, const std::optional<QString> &passphrase)
{
    const QString mac = knownMac(network);
    if (mac.isEmpty())
        return;
    // Kept under the access point joined, the entry takes its security as its scans will say it,
    // whichever of the offered choices covered it.
    const QString security = joinedByHand(network) ? m_joined->securityWord : network.security;
    m_delegate.savedNetworks().replaceKnown(mac, network.name, security, passphrase,
                                            StoredDate::text(m_delegate.platform().runLoop.now()));
}
