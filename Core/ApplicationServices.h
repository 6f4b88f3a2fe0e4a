#pragma once

#include "Core/CommandLineOptions.h"
#include "Core/PlatformServices.h"
#include "Platform/CredentialStore.h"
#include "Platform/QtRunLoop.h"

#include <memory>

// The real platform, set up as the command line asks.
class ApplicationServices
{
public:
    explicit ApplicationServices(const CommandLineOptions &options);

    PlatformServices platform();

private:
    QtRunLoop m_runLoop;
    std::unique_ptr<CredentialStore> m_credentialStore;
    QString m_documentsDirectory;
};
