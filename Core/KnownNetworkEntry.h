#pragma once

#include <QString>

// A row of known_list as the application's own loader reads it. Its pass phrase is looked up
// only when a join needs it (SavedNetworks::passphraseOf), not for every row of every scan.
struct KnownNetworkEntry
{
    QString mac;
    QString security;
    // What an earlier version left in the password column; empty once the store holds it.
    QString legacyPassword;
    // As stored; "yyyy-MM-dd HH:mm:ss" unless the file was written by something else.
    QString lastLoginDate;
};
