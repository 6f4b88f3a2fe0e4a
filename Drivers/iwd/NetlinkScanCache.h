#pragma once

#include "KernelScanCache.h"

// The kernel's scan results over nl80211 (a dump of NL80211_CMD_GET_SCAN), which any user may
// read: what the last scan of the interface found, whoever asked for it.
class NetlinkScanCache : public KernelScanCache
{
public:
    std::optional<QList<KernelAccessPoint>> accessPointsOn(const QString &interfaceName) const override;

    // One NL80211_ATTR_BSS attribute's payload; none when it lacks an address.
    static std::optional<KernelAccessPoint> accessPointOf(const QByteArray &bss);
};
