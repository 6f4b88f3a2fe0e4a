#pragma once

#include "Core/DatabaseFile.h"
#include "Core/KnownNetworkEntry.h"
#include "Core/ListedNetworkEntry.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CredentialStore;
class DatabaseAccess;
class DatabaseStatement;

// The known and ignored networks in the database, with the pass phrases kept beside them in
// the credential store. Each operation is one access sequence on the file; a failure is told to
// the file's receiver, and leaves the lists empty, the file as it was and the store alone.
class SavedNetworks
{
public:
    SavedNetworks(DatabaseFile databaseFile, CredentialStore &credentialStore);

    // known_list for matching and joining. A pass phrase left in the file by an earlier version
    // moves into the store; the column is emptied only once a persistent store has taken it.
    QList<KnownNetworkEntry> knownEntries();
    // The same for the rows of these MAC texts only, found through the mac index: what a scan
    // is matched against.
    QList<KnownNetworkEntry> knownEntriesAmong(const QStringList &macs);
    // The rows whose mac is exactly this text, in the file's order.
    QList<KnownNetworkEntry> knownEntriesOf(const QString &mac);
    // known_list as its list screen shows it.
    QList<ListedNetworkEntry> knownListing();
    QList<ListedNetworkEntry> ignoredEntries();
    // Only the MAC texts of the two lists, for matching a scan against them.
    QSet<QString> knownMacs();
    QSet<QString> ignoredMacs();
    QSet<QString> ignoredMacsAmong(const QStringList &macs);
    // The MAC texts stored in the list that are this address in any letter case, sorted: what a
    // person types names the rows stored under each.
    QStringList knownMacsMatching(const QString &mac);
    QStringList ignoredMacsMatching(const QString &mac);

    // The pass phrase remembered for the entry; the empty text when there is none.
    QString passphraseOf(const KnownNetworkEntry &entry);

    // Leaves exactly one known_list row for the MAC. With no localDate the row is stamped with
    // the database's own time. A non-empty pass phrase goes to the credential store, never the file.
    void replaceKnown(const QString &mac, const QString &ssid, const QString &security,
                      const std::optional<QString> &passphrase, const std::optional<QString> &localDate);
    // Removes every known_list row of exactly this MAC text, and its pass phrase.
    void forgetKnown(const QString &mac);

    // Leaves exactly one ignore_list row for the MAC.
    void ignore(const QString &mac, const QString &ssid, const QString &security, const QString &localDate);
    void removeIgnored(const QString &mac);

private:
    static KnownNetworkEntry knownEntry(DatabaseStatement &row);
    // The rows the statement selects, with `macs` bound as a JSON list when given.
    QList<KnownNetworkEntry> knownEntries(const char *select, const QStringList *macs);
    // True, with a log line, when the MAC address is empty; the list is "known" or "ignored".
    static bool refusesEmpty(const QString &mac, const char *list);
    QList<ListedNetworkEntry> listing(const char *select, int ssidColumn, int macColumn, int securityColumn);
    QSet<QString> macs(const char *select, int macColumn);
    QStringList macsMatching(const char *select, int macColumn, const QString &mac);
    // A delete alone, or the first half of a replacement, whose insert must commit it.
    enum class Write
    {
        Deleting,
        Replacing
    };
    // Opens the file and deletes the MAC's rows; nothing when that failed.
    std::unique_ptr<DatabaseAccess> openAndDelete(const char *deleteStatement, const QString &mac,
                                                  Write write = Write::Deleting);

    DatabaseFile m_databaseFile;
    CredentialStore &m_credentialStore;
};
