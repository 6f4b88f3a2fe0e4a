#pragma once

#include "Core/ScanRecord.h"
#include "Drivers/Apple80211.h"

#include <QList>
#include <QString>

#include <atomic>
#include <optional>

// One use of a driver plugin: loaded, opened and bound to "en0" when made; closed and unloaded
// when it goes away. A plugin that cannot be loaded, or lacks an entry point, is logged once and
// then gives no list and refuses every join. Used by one thread at a time, except for
// cancelAssociate, which another thread may call while a join runs.
class WirelessDriver
{
public:
    explicit WirelessDriver(const QString &libraryPath);
    ~WirelessDriver();
    WirelessDriver(const WirelessDriver &) = delete;
    WirelessDriver &operator=(const WirelessDriver &) = delete;

    bool isLoaded() const { return m_library != nullptr; }

    // The networks in the driver's order; no list when the driver has none.
    std::optional<QList<ScanRecord>> scan();

    // The network is one a scan returned; no pass phrase for an open network.
    JoinResult associate(const ScanRecord &network, const std::optional<QString> &passphrase);

    // Stops the join under way, when the plugin can, or the next one to start on this driver:
    // a cancelled operation joins nothing more. Safe from any thread.
    void cancelAssociate();

    // What the device is joined to now; nothing at all when the plugin cannot tell.
    struct CurrentNetwork
    {
        std::optional<ScanRecord> network;
    };
    std::optional<CurrentNetwork> currentNetwork();
    bool canDisconnect() const { return m_disconnect != nullptr; }
    // True when the device is joined to no network afterwards.
    bool disconnect();

private:
    QString m_libraryPath;
    void *m_library = nullptr;
    Apple80211Ref m_handle = nullptr;
    decltype(&Apple80211Open) m_open = nullptr;
    decltype(&Apple80211BindToInterface) m_bindToInterface = nullptr;
    decltype(&Apple80211Associate) m_associate = nullptr;
    decltype(&Apple80211Close) m_close = nullptr;
    decltype(&Apple80211Scan) m_scan = nullptr;
    decltype(&ZorviCancelAssociate) m_cancelAssociate = nullptr;
    decltype(&ZorviCopyCurrentNetwork) m_copyCurrentNetwork = nullptr;
    decltype(&ZorviDisconnect) m_disconnect = nullptr;
    std::atomic<bool> m_associating = false;
    // A cancel that comes just before a join starts still stops it.
    std::atomic<bool> m_cancelRequested = false;
};
