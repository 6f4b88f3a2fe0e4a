/*
 * Forwards every credential operation to one backing store, which chosen() picks on first use and
 * keeps for the object's lifetime. The pick needs both entry points of the keychain plugin and a
 * service that is available; otherwise it falls back to memory. isPersistent() triggers the pick
 * too, so its answer describes the store that later calls use.
 */
#include "Platform/SystemCredentialStore.h"

#include "Platform/MemoryCredentialStore.h"
#include "Platform/PlatformPlugin.h"
#include "Platform/PlatformPluginEntryPoints.h"
#include "Platform/SystemLog.h"

SystemCredentialStore::SystemCredentialStore(QStringList pluginDirectories)
    : m_pluginDirectories(std::move(pluginDirectories))
{
}

SystemCredentialStore::~SystemCredentialStore() = default;

CredentialStore &SystemCredentialStore::chosen() const
{
    // An automatic join may ask first, from the driver's thread.
    std::call_once(m_choice, [this] {
        QString error;
        const QString plugin = QStringLiteral("keychain");
        const auto isAvailable = reinterpret_cast<decltype(&zorviSecretServiceIsAvailable)>(
            PlatformPlugin::entryPoint(m_pluginDirectories, plugin, "zorviSecretServiceIsAvailable", error));
        // Looked up only when the check was found, so error keeps the reason of the first lookup
        // that failed.
        const auto create =
            isAvailable
                ? reinterpret_cast<decltype(&zorviCreateSecretServiceStore)>(PlatformPlugin::entryPoint(
                      m_pluginDirectories, plugin, "zorviCreateSecretServiceStore", error))
                : nullptr;
        if (create && isAvailable()) {
            m_chosen.reset(create());
            return;
        }
        // A non-null create means the plugin loaded but found no service; otherwise error says
        // which lookup failed.
        SystemLog::write(
            create ? QStringLiteral("No Secret Service answers on the session bus: pass phrases are "
                                    "kept in memory and forgotten when Zorvi ends.")
                   : error + QStringLiteral(" Pass phrases are kept in memory and forgotten when "
                                            "Zorvi ends."));
        m_chosen = std::make_unique<MemoryCredentialStore>();
    });
    // Both paths through the choice set m_chosen, so it is not null here.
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
