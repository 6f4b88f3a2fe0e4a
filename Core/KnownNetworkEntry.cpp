#include "Core/KnownNetworkEntry.h"

#include "Core/ScanRecord.h"

namespace {

// A network without a name is saved under the empty text by an automatic join and under the
// list's "[hidden]" by a join by hand.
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
    return mac == networkMac && (ssid == name || (isHiddenName(ssid) && isHiddenName(name))) &&
           security == securityWord;
}
