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
    // The bars of that picture, 1 to 5.
    static int signalBars(int RSSI);
    // What the pictures and words of a network's row say, for a screen reader: "Linden Flat,
    // WPA2, signal 4 of 5, known, connected".
    static QString spoken(const SingleNetwork &network, bool connected);
    // "signal 4 of 5".
    static QString spokenSignal(int bars);

    // A network is the connected one when its own MAC address is the joined one: a twin of the
    // same name is another access point. The list shows an unknown network as connected only
    // while the status is "YES"; the detail screen goes by the match alone, and known networks
    // go by the match alone in both.
    static QString listSecurityIcon(const SingleNetwork &network, const std::optional<QString> &connectedMac,
                                    const std::optional<QString> &connectionStatus);
    static QString detailSecurityIcon(const SingleNetwork &network,
                                      const std::optional<QString> &connectedMac);
    static bool isConnected(const SingleNetwork &network, const std::optional<QString> &connectedMac);

private:
    static QString securityIcon(const SingleNetwork &network, bool matches, bool connectedUnknown);
};
