/*
 * Refuses a passphrase without keeping it while refuseStores is set.
 */
#include "support/FakeCredentialStore.h"

bool FakeCredentialStore::store(const QString &key, const QString &passphrase)
{
    return !refuseStores && MemoryCredentialStore::store(key, passphrase);
}
