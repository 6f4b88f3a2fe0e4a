#pragma once

#include "Platform/CredentialStore.h"

#include <QStringList>

#include <memory>
#include <mutex>

// The desktop's Secret Service when one answers, else memory, announced by one log line. The
// choice is made on first use, so a command that needs no pass phrase never asks the bus, and
// the keychain's libraries come with libzorvi-keychain.so, loaded from pluginDirectories then.
class SystemCredentialStore : public CredentialStore
{
public:
    explicit SystemCredentialStore(QStringList pluginDirectories);
    ~SystemCredentialStore() override;

    bool isPersistent() const override;
    bool store(const QString &key, const QString &passphrase) override;
    std::optional<QString> read(const QString &key) override;
    void remove(const QString &key) override;

private:
    CredentialStore &chosen() const;

    QStringList m_pluginDirectories;
    mutable std::once_flag m_choice;
    mutable std::unique_ptr<CredentialStore> m_chosen;
};
