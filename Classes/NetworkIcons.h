#pragma once

#include "Classes/SingleNetwork.h"

#include <QString>

#include <optional>

// Which pictures stand for a network: its signal strength, and its security and status.
class NetworkIcons
{
public:
    // "wifi1.png" (weakest) to "wifi5.png" (strongest); each band includes its lower bound.
    static QString signalIcon(int RSSI);

    // The list shows a network as connected only while the copied status is "YES"; the
    // detail screen goes by the name alone. Known networks go by the name alone in both.
    static QString listSecurityIcon(const SingleNetwork &network, const std::optional<QString> &connectedSSID,
                                    const std::optional<QString> &connectionStatus);
    static QString detailSecurityIcon(const SingleNetwork &network,
                                      const std::optional<QString> &connectedSSID);

private:
    static QString securityIcon(const SingleNetwork &network, bool nameMatches, bool connectedUnknown);
};
