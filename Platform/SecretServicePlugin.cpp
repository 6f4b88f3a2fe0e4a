/*
 * Plugin entry points that check for a Secret Service and create a store the caller owns.
 */
#include "Platform/PlatformPluginEntryPoints.h"
#include "Platform/SecretServiceCredentialStore.h"

bool zorviSecretServiceIsAvailable()
{
    return SecretServiceCredentialStore::isAvailable();
}

CredentialStore *zorviCreateSecretServiceStore()
{
    return new SecretServiceCredentialStore;
}
