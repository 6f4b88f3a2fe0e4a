/*
 * Chooses picture file names from a network's record and keeps no state. The strength picture
 * depends on RSSI alone. The security picture comes from one shared decision, which the list and
 * the detail screen enter with different conditions for marking an unknown network as connected.
 */
#include "Classes/NetworkIcons.h"

QString NetworkIcons::signalIcon(int RSSI)
{
    // The tests run from the weakest band up, so each needs only its upper limit: -86 gets
    // wifi2.png, while -85 fails the first two tests and gets wifi3.png.
    if (RSSI < -95)
        return QStringLiteral("wifi1.png");
    if (RSSI < -85)
        return QStringLiteral("wifi2.png");
    if (RSSI < -75)
        return QStringLiteral("wifi3.png");
    if (RSSI < -60)
        return QStringLiteral("wifi4.png");
    return QStringLiteral("wifi5.png");
}

QString NetworkIcons::securityIcon(const SingleNetwork &network, bool matches, bool connectedUnknown)
{
    // Tested first, so such a record never bears a connected mark, even when its address matches.
    if (network.AP_MODE() == 1)
        return QStringLiteral("open_attention.png");
    if (network.OPEN_NETWORK() == u"OPEN") {
        if (network.network_type_flg() == 1)
            return matches ? QStringLiteral("open_known_connected.png") : QStringLiteral("open_known.png");
        return connectedUnknown ? QStringLiteral("unlock_in.png") : QStringLiteral("unlock.png");
    }
    // The flag reads the other way round here: 1 means known among open networks, 0 among the
    // rest.
    if (network.network_type_flg() == 0)
        return matches ? QStringLiteral("loc_known_connected.png") : QStringLiteral("loc_known.png");
    return connectedUnknown ? QStringLiteral("lock_in.png") : QStringLiteral("lock.png");
}

bool NetworkIcons::isConnected(const SingleNetwork &network, const std::optional<QString> &connectedMac)
{
    // An empty address counts as no connection, or a record with an empty BSSID would match it.
    return connectedMac && !connectedMac->isEmpty() &&
           network.BSSID().compare(*connectedMac, Qt::CaseInsensitive) == 0;
}

QString NetworkIcons::listSecurityIcon(const SingleNetwork &network,
                                       const std::optional<QString> &connectedMac,
                                       const std::optional<QString> &connectionStatus)
{
    const bool matches = isConnected(network, connectedMac);
    return securityIcon(network, matches, matches && connectionStatus == QStringLiteral("YES"));
}

QString NetworkIcons::detailSecurityIcon(const SingleNetwork &network,
                                         const std::optional<QString> &connectedMac)
{
    const bool matches = isConnected(network, connectedMac);
    return securityIcon(network, matches, matches);
}
