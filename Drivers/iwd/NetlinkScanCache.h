#pragma once

#include "KernelScanCache.h"

// The kernel's scan results over nl80211 (a dump of NL80211_CMD_GET_SCAN), which any user may
// read: what the last scan of the interface found, whoever asked for it.
class NetlinkScanCache : public KernelScanCache
{
public:
    std::optional<QList<KernelAccessPoint>> accessPointsOn(const QString &interfaceName) const override;
    // Reads the cache each time the kernel announces new scan results (its "scan" multicast
    // group, open to any user), before the next part of iwd's scan drops them.
    std::optional<QList<KernelAccessPoint>>
    accessPointsFoundDuring(const QString &interfaceName, const std::function<void()> &scan) const override;

    // One NL80211_ATTR_BSS attribute's payload; none when it lacks an address.
    static std::optional<KernelAccessPoint> accessPointOf(const QByteArray &bss);

    // A later reading of the cache added to those before it: an access point read again is as
    // the later reading has it.
    static void gather(QList<KernelAccessPoint> &gathered, const QList<KernelAccessPoint> &reading);
};
