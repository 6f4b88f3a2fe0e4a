#include "Core/KnownNetworkEntry.h"

#include "Core/ScanRecord.h"

namespace {

// A network without a name is listed as "[hidden]", and an automatic join saves it under the
// empty text.
bool isHiddenName(const QString &name)
{
    return name.isEmpty() || name == u"[hidden]";
}

} // namespace

bool KnownNetworkEntry::isSavedFor(const ScanRecord &network) const
{
    return isSavedFor(network.mac(), network.displayName(), network.securityWord);
}

bool KnownNetworkEntry::isSavedFor(const QString &networkMac, const QString &name,
                                   const QString &securityWord) const
{
    // A hidden network does not say its name, so none can differ from the one it was joined
    // under: its access point and security say which entry is its.
    return mac == networkMac && (ssid == name || isHiddenName(name)) && security == securityWord;
}

bool KnownNetworkEntry::hasName() const
{
    return !isHiddenName(ssid);
}
