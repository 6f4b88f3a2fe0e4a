/*
 * Maps a network record and the connection state its callers pass in to picture file names and
 * spoken words, keeping no state between calls. Signal strength goes through one set of bands, so
 * the picture and the spoken number agree. The list and detail icons share one chooser and differ
 * only in how they fill its two connection flags.
 */
#include "Classes/NetworkIcons.h"

#include "Core/PrintableText.h"
#include "Platform/LocalizedStringTable.h"

#include <QStringList>

// The bands are tested from the weakest up, so their order matters: -96 gives 1, -95 gives 2, -61
// gives 4 and -60 or above gives 5.
int NetworkIcons::signalBars(int RSSI)
{
    if (RSSI < -95)
        return 1;
    if (RSSI < -85)
        return 2;
    if (RSSI < -75)
        return 3;
    if (RSSI < -60)
        return 4;
    return 5;
}

QString NetworkIcons::signalIcon(int RSSI)
{
    return QStringLiteral("wifi%1.png").arg(signalBars(RSSI));
}

QString NetworkIcons::spokenSignal(int bars)
{
    return localizedString("spokenSignalKey") + u' ' + QString::number(bars) + u' ' +
           localizedString("spokenSignalScaleKey");
}

QString NetworkIcons::spoken(const SingleNetwork &network, bool connected)
{
    QStringList words{PrintableText::escaped(network.SSID_STR()), network.OPEN_NETWORK(),
                      spokenSignal(signalBars(network.RSSI()))};
    if (network.AP_MODE() == 1)
        words << localizedString("spokenAdHocKey");
    if (network.isKnown())
        words << localizedString("spokenKnownKey");
    if (connected)
        words << localizedString("spokenConnectedKey");
    return words.join(QStringLiteral(", "));
}

QString NetworkIcons::securityIcon(const SingleNetwork &network, bool matches, bool connectedUnknown)
{
    // Ad hoc mode comes first and hides both the security and the connected mark.
    if (network.AP_MODE() == 1)
        return QStringLiteral("open_attention.png");
    if (network.OPEN_NETWORK() == u"OPEN") {
        // The flag value that selects the known pictures is 1 for an open network but 0 for a
        // secured one below, so the two tests can't be merged.
        if (network.network_type_flg() == 1)
            return matches ? QStringLiteral("open_known_connected.png") : QStringLiteral("open_known.png");
        return connectedUnknown ? QStringLiteral("unlock_in.png") : QStringLiteral("unlock.png");
    }
    if (network.network_type_flg() == 0)
        return matches ? QStringLiteral("loc_known_connected.png") : QStringLiteral("loc_known.png");
    return connectedUnknown ? QStringLiteral("lock_in.png") : QStringLiteral("lock.png");
}

bool NetworkIcons::isConnected(const SingleNetwork &network, const std::optional<QString> &connectedMac)
{
    // Without the empty check, an empty joined address would match a record whose own address is
    // empty.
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
