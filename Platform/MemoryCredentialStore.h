#pragma once

#include "Platform/CredentialStore.h"

#include <QHash>

// Keeps pass phrases for the life of the process only.
class MemoryCredentialStore : public CredentialStore
{
public:
    bool isPersistent() const override { return false; }
    bool store(const QString &key, const QString &passphrase) override;
    std::optional<QString> read(const QString &key) override;
    void remove(const QString &key) override;

private:
    QHash<QString, QString> m_passphrases;
};
