/*
 * Finds saved entries by MAC address through a hash of positions into the entry list, then lets
 * the entry itself decide whether it matches the scanned network. Returned pointers lead into that
 * list, so they last no longer than the index's entries.
 */
#include "Core/KnownNetworkIndex.h"

#include "Core/ScanRecord.h"

KnownNetworkIndex::KnownNetworkIndex(QList<KnownNetworkEntry> entries) : m_entries(std::move(entries))
{
    m_byMac.reserve(m_entries.size());
    for (qsizetype index = 0; index < m_entries.size(); ++index)
        m_byMac.insert(m_entries[index].mac, index);
}

const KnownNetworkEntry *KnownNetworkIndex::entryFor(const ScanRecord &network) const
{
    const KnownNetworkEntry *first = nullptr;
    // A MAC normally has one row; older files may hold several, and the file's first counts.
    for (auto it = m_byMac.constFind(network.mac()); it != m_byMac.constEnd() && it.key() == network.mac();
         ++it) {
        const KnownNetworkEntry &entry = m_entries[*it];
        // Hash order is not file order; comparing addresses works because the entries lie
        // contiguously in one list.
        if (entry.isSavedFor(network) && (!first || &entry < first))
            first = &entry;
    }
    return first;
}

const KnownNetworkEntry *KnownNetworkIndex::impersonatedBy(const ScanRecord &network) const
{
    if (entryFor(network))
        return nullptr;
    const auto it = m_byMac.constFind(network.mac());
    return it == m_byMac.constEnd() ? nullptr : &m_entries[*it];
}
