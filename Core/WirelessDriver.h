#pragma once

#include "Core/DriverHostProcess.h"
#include "Core/DriverLaunch.h"
#include "Core/ScanRecord.h"
#include "Drivers/Apple80211.h"

#include <QList>
#include <QString>

#include <atomic>
#include <optional>

// One use of a driver plugin, hosted in a process of its own (DriverHost) that loads, opens and
// binds it to "en0" when this is made, and closes and unloads it when this goes away. Each call
// waits for its answer at most the launch's limit. A plugin that cannot be loaded, crashes,
// exits, hangs past the limit or answers what it should not is logged once, in one line that
// also becomes failure(); its host is ended, and from then on this gives no list and refuses
// every join. A scan without a list whose plugin says why is logged and becomes failure() too,
// the host left running. Used by one thread at a time, except for cancelAssociate, which another thread may
// call while a join runs.
class WirelessDriver
{
public:
    // The most of JSON one answer may hold.
    static constexpr qint64 answerLimit = qint64(16) << 20;

    explicit WirelessDriver(const DriverLaunch &launch);
    WirelessDriver(const WirelessDriver &) = delete;
    WirelessDriver &operator=(const WirelessDriver &) = delete;

    bool isLoaded() const { return m_loaded; }
    // The line logged when the driver failed; none while it works.
    const std::optional<QString> &failure() const { return m_failure; }
    // Its host was ended for not answering within the driver's limit.
    bool wasOverdue() const { return m_overdue; }

    // The networks in the driver's order; no list when the driver has none.
    std::optional<QList<ScanRecord>> scan();

    // The network is one a scan returned; no pass phrase for an open network.
    JoinResult associate(const ScanRecord &network, const std::optional<QString> &passphrase);
    // What the last join, when it joined, did with the pass phrase it was given.
    PassphraseUse passphraseUse() const { return m_passphraseUse; }

    // Stops the join under way, when the plugin can, or the next one to start on this driver:
    // a cancelled operation joins nothing more. Safe from any thread.
    void cancelAssociate();

    // Ends the host at once, from another thread, when Zorvi stops waiting for it as it quits;
    // the call under way then fails, unlogged.
    void abandon();

    // What the device is joined to now; nothing at all when the plugin cannot tell.
    struct CurrentNetwork
    {
        std::optional<ScanRecord> network;
    };
    std::optional<CurrentNetwork> currentNetwork();
    // Both in one round trip to the host; no current network without a list.
    struct ScanWithCurrentNetwork
    {
        std::optional<QList<ScanRecord>> scan;
        std::optional<CurrentNetwork> current;
    };
    ScanWithCurrentNetwork scanWithCurrentNetwork();
    bool canDisconnect() const { return m_canDisconnect; }
    // True when the device is joined to no network afterwards.
    bool disconnect();

private:
    // The answer's header and text, or none when the host failed on the way; `what` names the
    // answer in the failure.
    std::optional<DriverHostProcess::Answer> call(const QJsonObject &request, const QString &what);
    std::optional<DriverHostProcess::Answer> answer(const QString &what);
    // Takes the answer, whose text goes once it is parsed.
    std::optional<QList<ScanRecord>> listIn(std::optional<DriverHostProcess::Answer> answer);
    static std::optional<CurrentNetwork> currentIn(const std::optional<DriverHostProcess::Answer> &answer);
    void fail(const QString &reason);
    void report(const QString &failure);

    DriverLaunch m_launch;
    DriverHostProcess m_host;
    bool m_loaded = false;
    bool m_canCancel = false;
    bool m_canTellCurrentNetwork = false;
    bool m_canDisconnect = false;
    PassphraseUse m_passphraseUse = PassphraseUse::Tried;
    std::optional<QString> m_failure;
    bool m_overdue = false;
    std::atomic<bool> m_abandoned = false;
    std::atomic<bool> m_associating = false;
    // A cancel that comes just before a join starts still stops it.
    std::atomic<bool> m_cancelRequested = false;
};
