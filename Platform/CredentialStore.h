#pragma once

#include <QString>

#include <optional>

// The protected store of pass phrases, keyed by a network's MAC address.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    // Whether what is stored outlives this process.
    virtual bool isPersistent() const = 0;

    // True when the store has accepted the pass phrase.
    virtual bool store(const QString &key, const QString &passphrase) = 0;
    virtual std::optional<QString> read(const QString &key) = 0;
    virtual void remove(const QString &key) = 0;
};
