#pragma once

#include <QString>

class CredentialStore;
class RunLoop;

// What the application core needs from the system it runs on.
struct PlatformServices
{
    RunLoop &runLoop;
    CredentialStore &credentialStore;
    QString documentsDirectory;
    // The wireless driver plugin to load for every scan and join.
    QString driverLibrary;
};
