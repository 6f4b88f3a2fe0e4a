#pragma once

#include "Platform/CredentialStore.h"

#include <QHash>
#include <QMutex>

// Keeps pass phrases for the life of the process only. An automatic join reads them from the
// driver's thread while the window may write them.
class MemoryCredentialStore : public CredentialStore
{
public:
    bool isPersistent() const override { return false; }
    bool store(const QString &key, const QString &passphrase) override;
    std::optional<QString> read(const QString &key) override;
    void remove(const QString &key) override;

private:
    QMutex m_mutex;
    QHash<QString, QString> m_passphrases;
};
