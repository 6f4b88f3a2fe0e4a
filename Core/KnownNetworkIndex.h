#pragma once

#include "Core/KnownNetworkEntry.h"

#include <QList>
#include <QMultiHash>
#include <QString>

struct ScanRecord;

// The known entries, found by the network a scan gives: only the entry saved for that very
// network (KnownNetworkEntry::isSavedFor) counts, so its pass phrase goes to nothing else.
class KnownNetworkIndex
{
public:
    KnownNetworkIndex() = default;
    explicit KnownNetworkIndex(QList<KnownNetworkEntry> entries);

    // The first entry, in the file's order, saved for the network; null when none is.
    const KnownNetworkEntry *entryFor(const ScanRecord &network) const;
    // An entry with the network's MAC address that is not saved for it: the network copies a
    // known one's address under another name or a different security, and must not be trusted.
    const KnownNetworkEntry *impersonatedBy(const ScanRecord &network) const;

private:
    QList<KnownNetworkEntry> m_entries;
    QMultiHash<QString, qsizetype> m_byMac;
};
