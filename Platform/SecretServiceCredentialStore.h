#pragma once

#include "Platform/CredentialStore.h"

#include <memory>

// Pass phrases in the desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC, ...).
class SecretServiceCredentialStore : public CredentialStore
{
public:
    explicit SecretServiceCredentialStore(const QString &service = QStringLiteral("Zorvi"));

    // Whether a Secret Service runs, or can be started, on the session bus.
    static bool isAvailable();

    // The Secret Service when one answers, else a store in memory, announced by one log line.
    static std::unique_ptr<CredentialStore> createOrFallBack();

    bool isPersistent() const override { return true; }
    bool store(const QString &key, const QString &passphrase) override;
    std::optional<QString> read(const QString &key) override;
    void remove(const QString &key) override;

private:
    QString m_service;
};
