#pragma once

#include "Platform/CredentialStore.h"
#include "Platform/Reachability.h"
#include "Platform/SoundPlayer.h"
#include "Platform/WebClient.h"

// What the platform plugins give, by name; made by the same build as the program that loads them,
// so C++ objects cross. The caller owns what is made.
#define ZORVI_PLATFORM_PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))

// libzorvi-sound.so
ZORVI_PLATFORM_PLUGIN_ENTRY SoundPlayer *zorviCreateSoundPlayer();
// libzorvi-keychain.so: whether the desktop's Secret Service answers, and a store in it.
ZORVI_PLATFORM_PLUGIN_ENTRY bool zorviSecretServiceIsAvailable();
ZORVI_PLATFORM_PLUGIN_ENTRY CredentialStore *zorviCreateSecretServiceStore();
// libzorvi-network.so: web requests, and the internet check on the probe page.
ZORVI_PLATFORM_PLUGIN_ENTRY WebClient *zorviCreateWebClient();
ZORVI_PLATFORM_PLUGIN_ENTRY Reachability *zorviCreateReachability(const QUrl &probe, const QString &expected);
