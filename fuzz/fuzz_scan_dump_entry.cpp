// One access point of the kernel's scan dump (the payload of an NL80211_ATTR_BSS attribute, its
// information elements as they came from the air) as the iwd driver reads it.
#include "FuzzHarness.h"

#include "Drivers/iwd/NetlinkScanCache.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzHarness::prepare();
    const std::optional<KernelAccessPoint> entry =
        NetlinkScanCache::accessPointOf(FuzzHarness::bytes(data, size));
    if (!entry)
        return 0;
    static const QRegularExpression address(QStringLiteral("^([0-9a-f]{2}:){5}[0-9a-f]{2}$"));
    FuzzHarness::require(address.match(entry->address).hasMatch(), "the address is six bytes in hex");
    static const QStringList types{"open", "wep", "psk", "8021x"};
    FuzzHarness::require(types.contains(entry->type), "the type is one of iwd's");
    static const QStringList suites{"PSK", "SAE", "802.1X", "SUITE-B-192", "OWE"};
    for (const QString &suite : entry->keyManagement)
        FuzzHarness::require(suites.contains(suite) && entry->keyManagement.count(suite) == 1,
                             "the key management suites are named, each once");
    FuzzHarness::require(!entry->wpaOnly || entry->type != u"wep", "a WPA element makes no WEP network");
    return 0;
}
