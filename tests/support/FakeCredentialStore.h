#pragma once

#include "Platform/MemoryCredentialStore.h"

// A store that passes for a persistent one, and can be told to refuse what it is given.
class FakeCredentialStore : public MemoryCredentialStore
{
public:
    explicit FakeCredentialStore(bool persistent = true) : m_persistent(persistent) {}

    bool isPersistent() const override { return m_persistent; }
    bool store(const QString &key, const QString &passphrase) override;

    bool refuseStores = false;

private:
    bool m_persistent;
};
