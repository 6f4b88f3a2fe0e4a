#include "Core/ApplicationServices.h"

#include "Platform/DocumentsDirectory.h"
#include "Platform/MemoryCredentialStore.h"
#include "Platform/SecretServiceCredentialStore.h"

ApplicationServices::ApplicationServices(const CommandLineOptions &options)
    : m_credentialStore(options.keychain == CommandLineOptions::Keychain::Memory
                            ? std::make_unique<MemoryCredentialStore>()
                            : SecretServiceCredentialStore::createOrFallBack()),
      m_documentsDirectory(DocumentsDirectory::resolve(options.dataDirectory))
{
}

PlatformServices ApplicationServices::platform()
{
    return {m_runLoop, *m_credentialStore, m_documentsDirectory};
}
