#pragma once

#include "Core/InternetWait.h"
#include "Core/Lifetime.h"
#include "Core/NetworkService.h"
#include "Core/ScanRecord.h"
#include "Platform/AlertPresenter.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class UITableViewExAppDelegate;

// A join by hand of the network a person chose: the progress alert from the first moment, the
// driver's join away from the window's thread, and the outcome step once the internet answers,
// as the detail screen and `zorvi join` both run it. The progress alert's Cancel abandons it.
class ManualConnection
{
public:
    // Where the name of the network to join comes from: a list's row, or a person who typed it,
    // who may mean a hidden network, which no scan names.
    enum class NameFrom
    {
        List,
        Typed
    };

    // The network as it is shown: its name, its MAC address upper-cased, its security word.
    struct Network
    {
        QString name;
        QString mac;
        QString security;
        NameFrom nameFrom = NameFrom::List;
    };

    explicit ManualConnection(UITableViewExAppDelegate &delegate);
    ~ManualConnection();

    // What the driver answered, and the access point it joined: the first of a fresh scan that
    // bears the name exactly. NotInScan when there is none, unless the name was typed and the scan
    // holds a hidden network: that is then joined by the name alone.
    struct Attempt
    {
        JoinResult result = JoinResult::NotInScan;
        std::optional<ScanRecord> joined;
        // NotTried when the system joined with a key it kept: the one given is neither known to
        // work nor kept.
        PassphraseUse passphrase = PassphraseUse::Tried;
    };
    using AttemptAnswer = std::function<void(Attempt)>;
    static NetworkService::OperationId ConnectToNetwork(UITableViewExAppDelegate &delegate,
                                                        const Network &network,
                                                        const std::optional<QString> &passphrase,
                                                        AttemptAnswer answer, std::function<void()> overdue);

    // What the window does beyond the outcome alert's receiver: `refused` hears of a join the
    // driver did not make, and with `tryAgain` a refused pass phrase's alert offers Try Again.
    struct Followers
    {
        std::function<void()> refused;
        std::function<void()> tryAgain;
    };

    // Joins the network; the outcome alert answers to the receiver. An open network gets no
    // pass phrase, whatever is given.
    void connect(const Network &network, const std::optional<QString> &passphrase,
                 AlertPresenter::Receiver outcomeReceiver, Followers followers = {});
    // Abandons the attempt: nothing is written and no outcome follows.
    void cancel();

    int CONNECT_RESULT() const { return m_CONNECT_RESULT; }
    // From the moment a join starts until its outcome alert is shown or it is cancelled.
    bool inProgress() const { return m_inProgress; }
    // Whether the latest join passed the internet check.
    bool online() const { return m_online; }

private:
    // The record a network typed by hand is joined with: a hidden one's, its name added.
    static std::optional<ScanRecord> hiddenNamed(const QList<ScanRecord> &scanned, const Network &wanted);
    // The access point a join by name reached, as the driver tells it, with the name added;
    // the record asked for when the driver cannot tell.
    static ScanRecord joinedByName(WirelessDriver &driver, const Network &wanted, const ScanRecord &asked);
    // The MAC address the network's known entry goes under; empty when none is known.
    QString knownMac(const Network &network) const;
    // A network typed by hand that reached an access point whose address is known.
    bool joinedByHand(const Network &network) const;
    void driverAnswered(const Network &network, const std::optional<QString> &passphrase,
                        const AlertPresenter::Receiver &outcomeReceiver, const Followers &followers,
                        const Attempt &attempt);
    void messageDisplay(const Network &network, const std::optional<QString> &passphrase,
                        const AlertPresenter::Receiver &outcomeReceiver, bool reachable,
                        const std::function<void()> &tryAgain = {});
    void savePassword(const Network &network, const std::optional<QString> &passphrase);
    void closeProgressAlert();
    void finish();

    UITableViewExAppDelegate &m_delegate;
    int m_CONNECT_RESULT = 0;
    bool m_inProgress = false;
    bool m_online = false;
    std::optional<NetworkService::OperationId> m_operation;
    std::optional<ScanRecord> m_joined;
    PassphraseUse m_passphraseUse = PassphraseUse::Tried;
    std::unique_ptr<InternetWait> m_wait;
    std::shared_ptr<Alert> m_progressAlert;
    Lifetime m_lifetime;
};
