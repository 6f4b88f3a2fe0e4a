#pragma once

#include "Drivers/Apple80211.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// One use of a driver plugin: loaded, opened and bound to "en0" when made; closed and unloaded
// when it goes away. A plugin that cannot be loaded, or lacks an entry point, is logged once and
// then gives no list and refuses every join.
class WirelessDriver
{
public:
    explicit WirelessDriver(const QString &libraryPath);
    ~WirelessDriver();
    WirelessDriver(const WirelessDriver &) = delete;
    WirelessDriver &operator=(const WirelessDriver &) = delete;

    // The networks in the driver's order; no list when the driver has none.
    std::optional<QJsonArray> scan();

    // 0 when joined. The network is one the scan returned; no pass phrase for an open network.
    int associate(const QJsonObject &network, const std::optional<QString> &passphrase);
    // A driver may keep the event loop running while it joins; timers that fire meanwhile can
    // tell, and keep from starting a second join.
    static bool associationInProgress() { return s_associating > 0; }

    static constexpr int notLoaded = -1;

private:
    QString m_libraryPath;
    void *m_library = nullptr;
    Apple80211Ref m_handle = nullptr;
    decltype(&Apple80211Open) m_open = nullptr;
    decltype(&Apple80211BindToInterface) m_bindToInterface = nullptr;
    decltype(&Apple80211Associate) m_associate = nullptr;
    static inline int s_associating = 0;
    decltype(&Apple80211Close) m_close = nullptr;
    decltype(&Apple80211Scan) m_scan = nullptr;
};
