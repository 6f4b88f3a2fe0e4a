#pragma once

#include "Platform/MemoryCredentialStore.h"

#include <QList>

#include <condition_variable>
#include <mutex>

class QThread;

// A store that passes for a persistent one, can be told to refuse what it is given, notes the
// thread of each read and can hold reads back, as a keyring waiting to be unlocked does.
class FakeCredentialStore : public MemoryCredentialStore
{
public:
    explicit FakeCredentialStore(bool persistent = true) : m_persistent(persistent) {}

    bool isPersistent() const override { return m_persistent; }
    bool store(const QString &key, const QString &passphrase) override;
    std::optional<QString> read(const QString &key) override;

    // While held, a read waits until releaseReads.
    void holdReads();
    void releaseReads();
    QList<QThread *> readThreads() const;

    bool refuseStores = false;

private:
    bool m_persistent;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_holding = false;
    QList<QThread *> m_readThreads;
};
