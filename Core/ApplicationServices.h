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
    // Nothing, and a one-line reason in `error`, when the options cannot be served.
    static std::unique_ptr<ApplicationServices> create(const CommandLineOptions &options, QString &error);

    PlatformServices platform();

private:
    ApplicationServices(const CommandLineOptions &options, QString driverLibrary);

    QtRunLoop m_runLoop;
    std::unique_ptr<CredentialStore> m_credentialStore;
    QString m_documentsDirectory;
    QString m_driverLibrary;
};
