#pragma once

#include "Platform/CredentialStore.h"

#include <memory>
#include <mutex>

// The desktop's Secret Service when one answers, else memory, announced by one log line. The
// choice is made on first use, so a command that needs no pass phrase never asks the bus.
class SystemCredentialStore : public CredentialStore
{
public:
    SystemCredentialStore();
    ~SystemCredentialStore() override;

    bool isPersistent() const override;
    bool store(const QString &key, const QString &passphrase) override;
    std::optional<QString> read(const QString &key) override;
    void remove(const QString &key) override;

private:
    CredentialStore &chosen() const;

    mutable std::once_flag m_choice;
    mutable std::unique_ptr<CredentialStore> m_chosen;
};
