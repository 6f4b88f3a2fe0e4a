#pragma once

#include <QString>

struct ScanRecord;

// A row of known_list as the application's own loader reads it. Its pass phrase is looked up
// only when a join needs it (SavedNetworks::passphraseOf), not for every row of every scan.
struct KnownNetworkEntry
{
    QString mac;
    QString ssid;
    QString security;
    // What an earlier version left in the password column; empty once the store holds it.
    QString legacyPassword;
    // As stored; "yyyy-MM-dd HH:mm:ss" unless the file was written by something else.
    QString lastLoginDate;

    // The network this entry was saved for: its MAC address, name and security all agree; a
    // hidden network agrees with any name. Anyone can copy a BSSID, so the address alone does
    // not make a network known.
    bool isSavedFor(const ScanRecord &network) const;
    // The same for a network as the list showed it: its MAC address, name and security word.
    bool isSavedFor(const QString &networkMac, const QString &name, const QString &securityWord) const;
    // False for an entry saved without the network's name, as a hidden one joined automatically is.
    bool hasName() const;
};
