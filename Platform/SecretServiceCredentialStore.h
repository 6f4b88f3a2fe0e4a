#pragma once

#include "Platform/CredentialStore.h"

// Pass phrases in the desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC, ...).
class SecretServiceCredentialStore : public CredentialStore
{
public:
    explicit SecretServiceCredentialStore(const QString &service = QStringLiteral("Zorvi"));

    // Whether a Secret Service runs, or can be started, on the session bus.
    static bool isAvailable();

    bool isPersistent() const override { return true; }
    bool store(const QString &key, const QString &passphrase) override;
    std::optional<QString> read(const QString &key) override;
    void remove(const QString &key) override;

private:
    QString m_service;
};
