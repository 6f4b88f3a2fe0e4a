#pragma once

#include "Drivers/Apple80211.h"
#include "SupplicantBus.h"

#include <QDBusObjectPath>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

// Listens to one of wpa_supplicant's interfaces from its making, on the thread that made it (the
// one whose event loop delivers the bus's signals), so that nothing the daemon says while it is
// still being asked is missed: a scan's end, the states of a join, a BSS going away.
//
// cancelRequested may be set from any thread while a join is followed; the join then ends.
class InterfaceWatch : public QObject
{
    Q_OBJECT

public:
    InterfaceWatch(const SupplicantBus &bus, const QString &interfacePath,
                   const std::atomic<bool> &cancelRequested);
    ~InterfaceWatch() override;

    // Whether a scan ended (ScanDone) since the watch began, waiting for one up to the limit.
    bool waitForScanDone(std::chrono::milliseconds limit);

    // How the station authenticates to the access point: with SAE (WPA3) the key is proven there,
    // before any key handshake.
    enum class Authentication
    {
        OpenSystem,
        Sae
    };

    // Follows the interface's State towards the network block until it is joined, fails, its BSS
    // goes, the join is cancelled or the time is up. Without a BSS, the network is looked for by
    // its name, and is out of range when the daemon's scans find nothing to try.
    JoinResult outcome(const QString &networkPath, const QString &bssPath, Authentication authentication,
                       std::chrono::milliseconds limit);

    // Before the network is selected: the states of an attempt the daemon has under way then, its
    // own reconnect say, are not the join's, whose attempts begin from an idle state.
    void noteStateBeforeSelecting();

private slots:
    void propertiesChanged(const QString &interface, const QVariantMap &changed,
                           const QStringList &invalidated);
    void scanDone(bool success);
    void bssRemoved(const QDBusObjectPath &path);
    void pskMismatch();

private:
    // Runs the event loop until settled() gives a value or the time is up; settled is asked at
    // each signal and every poll interval.
    template <typename Result>
    std::optional<Result> waitFor(std::chrono::milliseconds limit,
                                  const std::function<std::optional<Result>()> &settled);
    std::optional<JoinResult> judge(const QString &state, const QString &networkPath,
                                    Authentication authentication);
    void logFailure(const QString &what) const;

    const SupplicantBus &m_bus;
    QString m_interfacePath;
    const std::atomic<bool> &m_cancelRequested;
    QStringList m_unjudgedStates;
    QString m_lastState;
    std::optional<int> m_disconnectReason;
    bool m_scanDone = false;
    int m_scansEnded = 0;
    bool m_keyMismatch = false;
    QStringList m_removedBss;
    // Of the join followed: it has reached authentication or association, the key handshake, the
    // access point has turned its authentication down, and how many attempts have ended without it.
    bool m_attempting = false;
    bool m_handshake = false;
    bool m_authenticationRejected = false;
    int m_failedAttempts = 0;
    bool m_sinceIdle = true;
};
