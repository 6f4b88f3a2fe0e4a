/*
 * Guards a hash of pass phrases with one mutex, which each operation here holds until it returns.
 */
#include "Platform/MemoryCredentialStore.h"

#include <QMutexLocker>

bool MemoryCredentialStore::store(const QString &key, const QString &passphrase)
{
    QMutexLocker lock(&m_mutex);
    m_passphrases.insert(key, passphrase);
    return true;
}

std::optional<QString> MemoryCredentialStore::read(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_passphrases.constFind(key);
    if (found == m_passphrases.constEnd())
        return std::nullopt;
    // The copy is made while the lock is still held, so a later insert cannot disturb it.
    return *found;
}

void MemoryCredentialStore::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_passphrases.remove(key);
}
