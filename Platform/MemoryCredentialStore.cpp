#include "Platform/MemoryCredentialStore.h"

bool MemoryCredentialStore::store(const QString &key, const QString &passphrase)
{
    m_passphrases.insert(key, passphrase);
    return true;
}

std::optional<QString> MemoryCredentialStore::read(const QString &key)
{
    const auto found = m_passphrases.constFind(key);
    if (found == m_passphrases.constEnd())
        return std::nullopt;
    return *found;
}

void MemoryCredentialStore::remove(const QString &key)
{
    m_passphrases.remove(key);
}
