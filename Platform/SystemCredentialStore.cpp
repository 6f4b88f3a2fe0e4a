/*
 * Forwards each operation to one of two stores, picked by whichever call comes first. Every method
 * goes through chosen(), so none can meet an unset store.
 */
#include "Platform/SystemCredentialStore.h"

#include "Platform/MemoryCredentialStore.h"
#include "Platform/SecretServiceCredentialStore.h"
#include "Platform/SystemLog.h"

SystemCredentialStore::SystemCredentialStore() = default;
SystemCredentialStore::~SystemCredentialStore() = default;

// When two threads arrive together, one makes the choice while the other waits, and both then find
// m_chosen set. The choice is kept for the life of this object: a service that appears later is
// not taken up.
CredentialStore &SystemCredentialStore::chosen() const
{
    // An automatic join may ask first, from the driver's thread.
    std::call_once(m_choice, [this] {
        if (SecretServiceCredentialStore::isAvailable()) {
            m_chosen = std::make_unique<SecretServiceCredentialStore>();
        } else {
            SystemLog::write(
                QStringLiteral("No Secret Service answers on the session bus: pass phrases are kept "
                               "in memory and forgotten when Zorvi ends."));
            m_chosen = std::make_unique<MemoryCredentialStore>();
        }
    });
    return *m_chosen;
}

bool SystemCredentialStore::isPersistent() const
{
    return chosen().isPersistent();
}

bool SystemCredentialStore::store(const QString &key, const QString &passphrase)
{
    return chosen().store(key, passphrase);
}

std::optional<QString> SystemCredentialStore::read(const QString &key)
{
    return chosen().read(key);
}

void SystemCredentialStore::remove(const QString &key)
{
    chosen().remove(key);
}
