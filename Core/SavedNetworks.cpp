/*
 * Reads and rewrites the tables known_list and ignore_list, and keeps the credential store in step
 * with known_list. The methods that touch the file open a DatabaseAccess of their own and drop it
 * on return; a failure shows as isOpen() turning false, and they then give back what they have so
 * far. Lookups for a scan choose between the mac index and a whole read by the sizes of both
 * sides. Replacements run as delete, insert, commit, and the credential store is changed only
 * after the commit. Columns are read by position, so the tables' column order matters here.
 */
#include "Core/SavedNetworks.h"

#include "Core/DatabaseAccess.h"
#include "Core/JsonStream.h"
#include "Core/StatementCatalogue.h"
#include "Platform/CredentialStore.h"
#include "Platform/SystemLog.h"

// The credential store is held by reference and must outlive this object.
SavedNetworks::SavedNetworks(DatabaseFile databaseFile, CredentialStore &credentialStore)
    : m_databaseFile(std::move(databaseFile)), m_credentialStore(credentialStore)
{
}

namespace {

// The texts as one JSON list, bound whole: a scan's addresses come from the air.
QString jsonList(const QStringList &texts)
{
    QByteArray list("[");
    for (const QString &text : texts) {
        // Past the opening bracket something is already written, so a comma comes first. No texts
        // at all give "[]", which matches no row.
        if (list.size() > 1)
            list.append(',');
        JsonStream::appendText(list, text);
    }
    return QString::fromUtf8(list.append(']'));
}

// A scan's addresses are looked up through the mac index while they are few beside the list's
// rows; for more, reading the list whole and keeping the rows of those addresses costs less
// than a lookup each.
bool readsWhole(DatabaseAccess &database, const char *count, qsizetype addresses)
{
    // With 30 addresses, a table of 100 rows is read whole (30 * 4 = 120 >= 100), while one of 200
    // rows is looked up through the index. An empty table counts as read whole, and a count that
    // yields no row falls back to the index.
    constexpr qsizetype rowReadsPerLookup = 4;
    DatabaseStatement &countStmt = database.prepare(count);
    return countStmt.nextRow() && addresses * rowReadsPerLookup >= countStmt.integer(0);
}

} // namespace

QList<KnownNetworkEntry> SavedNetworks::knownEntries()
{
    return knownEntries(StatementCatalogue::selectKnownList, nullptr);
}

QList<KnownNetworkEntry> SavedNetworks::knownEntriesAmong(const QStringList &macs)
{
    return knownEntries(StatementCatalogue::selectKnownListAmong, &macs);
}

// A null `macs` means every row. Otherwise the same rows come back in the same id order whichever
// way they are read: filtered here through `kept`, or by the statement through the bound list.
QList<KnownNetworkEntry> SavedNetworks::knownEntries(const char *select, const QStringList *macs)
{
    QList<KnownNetworkEntry> entries;
    DatabaseAccess database(m_databaseFile);
    if (!database.isOpen())
        return entries;
    // Only the addresses' rows are kept, and only theirs have a pass phrase moved.
    std::optional<QSet<QString>> kept;
    if (macs && readsWhole(database, StatementCatalogue::countKnownList, macs->size())) {
        kept = QSet<QString>(macs->begin(), macs->end());
        select = StatementCatalogue::selectKnownListInOrder;
    }
    DatabaseStatement &selectStmt = database.prepare(select);
    if (macs && !kept)
        selectStmt.bindText(1, jsonList(*macs));
    // Positions are noted now and the updates run after the select has given its last row, so the
    // table is not changed while it is being read.
    QList<qsizetype> legacyRows;
    while (selectStmt.nextRow()) {
        if (kept && !kept->contains(selectStmt.text(1)))
            continue;
        entries.append(knownEntry(selectStmt));
        if (!entries.constLast().legacyPassword.isEmpty())
            legacyRows.append(entries.size() - 1);
    }
    if (legacyRows.isEmpty())
        return entries;

    DatabaseStatement *updateStmt = nullptr;
    for (const qsizetype row : legacyRows) {
        KnownNetworkEntry &entry = entries[row];
        // A pass phrase the store already holds wins over the one in the file; the file's text is
        // stored only when the store has none for this MAC.
        const bool stored = m_credentialStore.read(entry.mac).has_value() ||
                            m_credentialStore.store(entry.mac, entry.legacyPassword);
        // The column and the entry keep their text here, so passphraseOf() can still fall back on
        // it.
        if (!stored || !m_credentialStore.isPersistent())
            continue;
        // Prepared for the first row that needs it, then reset and bound again for the next ones.
        if (!updateStmt)
            updateStmt = &database.prepare(StatementCatalogue::clearLegacyPassword);
        // Matching on the old text as well as the MAC leaves a row alone when its password has
        // changed since it was read.
        updateStmt->bindText(1, entry.mac);
        updateStmt->bindText(2, entry.legacyPassword);
        updateStmt->execute();
        // After a failed update the entry keeps its pass phrase, as the row may still hold it, and
        // the remaining rows are left as they are.
        if (!database.isOpen())
            break;
        updateStmt->reset();
        entry.legacyPassword.clear();
    }
    return entries;
}

// Skips column 0 and takes the next five, so it fits only a `select *` on known_list, where mac is
// column 1.
KnownNetworkEntry SavedNetworks::knownEntry(DatabaseStatement &row)
{
    return {row.text(1), row.text(2), row.text(3), row.text(4), row.text(5)};
}

QList<KnownNetworkEntry> SavedNetworks::knownEntriesOf(const QString &mac)
{
    QList<KnownNetworkEntry> entries;
    DatabaseAccess database(m_databaseFile);
    if (!database.isOpen())
        return entries;
    DatabaseStatement &selectStmt = database.prepare(StatementCatalogue::selectKnownListByMac);
    selectStmt.bindText(1, mac);
    while (selectStmt.nextRow())
        entries.append(knownEntry(selectStmt));
    return entries;
}

// The column numbers are parameters because known_list has one more column in front: its mac is
// column 1, while that of ignore_list is column 0.
QList<ListedNetworkEntry> SavedNetworks::listing(const char *select, int ssidColumn, int macColumn,
                                                 int securityColumn)
{
    QList<ListedNetworkEntry> entries;
    DatabaseAccess database(m_databaseFile);
    if (!database.isOpen())
        return entries;
    DatabaseStatement &selectStmt = database.prepare(select);
    while (selectStmt.nextRow())
        entries.append(
            {selectStmt.text(ssidColumn), selectStmt.text(macColumn), selectStmt.text(securityColumn)});
    return entries;
}

QList<ListedNetworkEntry> SavedNetworks::knownListing()
{
    return listing(StatementCatalogue::selectKnownList, 2, 1, 3);
}

QList<ListedNetworkEntry> SavedNetworks::ignoredEntries()
{
    return listing(StatementCatalogue::selectIgnoreList, 1, 0, 2);
}

QSet<QString> SavedNetworks::macs(const char *select, int macColumn)
{
    QSet<QString> macs;
    DatabaseAccess database(m_databaseFile);
    if (!database.isOpen())
        return macs;
    DatabaseStatement &selectStmt = database.prepare(select);
    while (selectStmt.nextRow())
        macs.insert(selectStmt.text(macColumn));
    return macs;
}

QSet<QString> SavedNetworks::knownMacs()
{
    return macs(StatementCatalogue::selectKnownList, 1);
}

QSet<QString> SavedNetworks::ignoredMacs()
{
    return macs(StatementCatalogue::selectIgnoreList, 0);
}

QSet<QString> SavedNetworks::ignoredMacsAmong(const QStringList &among)
{
    QSet<QString> ignored;
    DatabaseAccess database(m_databaseFile);
    if (!database.isOpen())
        return ignored;
    // Both statements give the mac in column 0, so one loop reads either. The whole read also
    // brings in addresses nobody asked for, which the intersection at the end takes out.
    const bool whole = readsWhole(database, StatementCatalogue::countIgnoreList, among.size());
    DatabaseStatement &selectStmt = database.prepare(whole ? StatementCatalogue::selectIgnoreListMacs
                                                           : StatementCatalogue::selectIgnoreListAmong);
    if (!whole)
        selectStmt.bindText(1, jsonList(among));
    while (selectStmt.nextRow())
        ignored.insert(selectStmt.text(0));
    if (whole)
        ignored.intersect(QSet<QString>(among.begin(), among.end()));
    return ignored;
}

// The set has already merged rows with equal text, and sorting gives a fixed order that a QSet
// does not. For "Aa:01", stored "aa:01" and "AA:01" are both returned, "AA:01" first.
QStringList SavedNetworks::macsMatching(const char *select, int macColumn, const QString &mac)
{
    QStringList matching;
    for (const QString &stored : macs(select, macColumn)) {
        if (stored.compare(mac, Qt::CaseInsensitive) == 0)
            matching.append(stored);
    }
    matching.sort();
    return matching;
}

QStringList SavedNetworks::knownMacsMatching(const QString &mac)
{
    return macsMatching(StatementCatalogue::selectKnownList, 1, mac);
}

QStringList SavedNetworks::ignoredMacsMatching(const QString &mac)
{
    return macsMatching(StatementCatalogue::selectIgnoreList, 0, mac);
}

// The file's text counts only when the store has no entry for the MAC.
QString SavedNetworks::passphraseOf(const KnownNetworkEntry &entry)
{
    return m_credentialStore.read(entry.mac).value_or(entry.legacyPassword);
}

void SavedNetworks::replaceKnown(const QString &mac, const QString &ssid, const QString &security,
                                 const std::optional<QString> &passphrase,
                                 const std::optional<QString> &localDate)
{
    if (refusesEmpty(mac, "known"))
        return;
    // The delete stays uncommitted until the insert has run, so the old row is not lost to a
    // failed insert.
    const std::unique_ptr<DatabaseAccess> database =
        openAndDelete(StatementCatalogue::deleteKnownList, mac, Write::Replacing);
    if (!database)
        return;
    // The local-time statement has a fifth placeholder; the other fills the date itself and must
    // not get a fifth value.
    DatabaseStatement &updateStmt =
        database->prepare(localDate ? StatementCatalogue::insertKnownListLocalTime
                                    : StatementCatalogue::insertKnownListDatabaseTime);
    updateStmt.bindText(1, mac);
    updateStmt.bindText(2, ssid);
    updateStmt.bindText(3, security);
    updateStmt.bindText(4, QString());
    if (localDate)
        updateStmt.bindText(5, *localDate);
    updateStmt.execute();
    // The pass phrase follows the row once the row is written: a failed write keeps the old one.
    if (!database->commit())
        return;
    // Without a pass phrase the stored one is removed, or the new row would go on answering with
    // the old row's.
    if (passphrase && !passphrase->isEmpty())
        m_credentialStore.store(mac, *passphrase);
    else
        m_credentialStore.remove(mac);
}

// A non-null result means the delete ran, also when it matched no row. With Write::Replacing the
// transaction is still open and the caller has to commit it.
std::unique_ptr<DatabaseAccess> SavedNetworks::openAndDelete(const char *deleteStatement, const QString &mac,
                                                             Write write)
{
    auto database = std::make_unique<DatabaseAccess>(m_databaseFile);
    if (!database->isOpen())
        return nullptr;
    if (write == Write::Replacing)
        database->beginTransaction();
    DatabaseStatement &deleteStmt = database->prepare(deleteStatement);
    deleteStmt.bindText(1, mac);
    deleteStmt.execute();
    // Checked a second time because a failed delete shows only here.
    if (!database->isOpen())
        return nullptr;
    return database;
}

void SavedNetworks::forgetKnown(const QString &mac)
{
    // The access is a temporary that ends with the condition, so the file is let go before the
    // credential store is asked to remove anything.
    if (openAndDelete(StatementCatalogue::deleteKnownList, mac))
        m_credentialStore.remove(mac);
}

void SavedNetworks::ignore(const QString &mac, const QString &ssid, const QString &security,
                           const QString &localDate)
{
    if (refusesEmpty(mac, "ignored"))
        return;
    const std::unique_ptr<DatabaseAccess> database =
        openAndDelete(StatementCatalogue::deleteIgnoreList, mac, Write::Replacing);
    if (!database)
        return;
    DatabaseStatement &updateStmt = database->prepare(StatementCatalogue::insertIgnoreList);
    updateStmt.bindText(1, mac);
    updateStmt.bindText(2, ssid);
    updateStmt.bindText(3, security);
    // Parameter 4 is the password column, which an ignored network has no use for.
    updateStmt.bindNull(4);
    updateStmt.bindText(5, localDate);
    updateStmt.execute();
    if (!database->commit())
        return;
    SystemLog::trace(QStringLiteral("Insert statement pass"));
}

// True tells the caller to stop before it opens the file.
bool SavedNetworks::refusesEmpty(const QString &mac, const char *list)
{
    // An empty address would match every network a driver gives without one.
    if (!mac.isEmpty())
        return false;
    SystemLog::write(
        QStringLiteral("A network without a MAC address is not kept as %1").arg(QLatin1String(list)));
    return true;
}

void SavedNetworks::removeIgnored(const QString &mac)
{
    openAndDelete(StatementCatalogue::deleteIgnoreList, mac);
}
