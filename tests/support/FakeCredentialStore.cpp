#include "support/FakeCredentialStore.h"

#include <QThread>

bool FakeCredentialStore::store(const QString &key, const QString &passphrase)
{
    return !refuseStores && MemoryCredentialStore::store(key, passphrase);
}

std::optional<QString> FakeCredentialStore::read(const QString &key)
{
    {
        std::unique_lock locked(m_mutex);
        m_readThreads.append(QThread::currentThread());
        m_released.wait(locked, [this] { return !m_holding; });
    }
    return MemoryCredentialStore::read(key);
}

void FakeCredentialStore::holdReads()
{
    const std::lock_guard locked(m_mutex);
    m_holding = true;
}

void FakeCredentialStore::releaseReads()
{
    {
        const std::lock_guard locked(m_mutex);
        m_holding = false;
    }
    m_released.notify_all();
}

QList<QThread *> FakeCredentialStore::readThreads() const
{
    const std::lock_guard locked(m_mutex);
    return m_readThreads;
}
