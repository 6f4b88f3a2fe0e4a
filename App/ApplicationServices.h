#pragma once

#include "App/CommandLineOptions.h"
#include "Core/PlatformServices.h"
#include "Platform/Accelerometer.h"
#include "Platform/ApplicationExit.h"
#include "Platform/CredentialStore.h"
#include "Platform/PageViewTracker.h"
#include "Platform/QrencodeEncoder.h"
#include "Platform/QtRunLoop.h"
#include "Platform/Reachability.h"
#include "Platform/SoundPlayer.h"
#include "Platform/UrlOpener.h"
#include "Platform/WebClient.h"

#include <memory>

// The real platform, set up as the command line asks. Alerts and addresses are handled by the
// face that runs the core: the window or the terminal.
class ApplicationServices
{
public:
    // Nothing, and a one-line reason in `error`, when the options cannot be served.
    static std::unique_ptr<ApplicationServices>
    create(const CommandLineOptions &options, AlertPresenter &alerts, UrlOpener &urlOpener, QString &error);
    ~ApplicationServices();

    // Where Zorvi's platform plugins are for the program in that directory: beside it in the
    // build, and where the installation puts them.
    static QStringList platformPluginDirectories(const QString &binaryDirectory);

    PlatformServices platform();

    // Which driver is in use and why, as one line.
    const QString &driverReason() const { return m_driverReason; }
    // Whether Zorvi chose the driver itself, rather than --driver naming it.
    bool driverChosen() const { return m_driverChosen; }

private:
    ApplicationServices(const CommandLineOptions &options, AlertPresenter &alerts, UrlOpener &urlOpener,
                        QString driverLibrary, QString driverReason);

    QtRunLoop m_runLoop;
    std::unique_ptr<CredentialStore> m_credentialStore;
    AlertPresenter &m_alerts;
    std::unique_ptr<Reachability> m_reachability;
    std::unique_ptr<SoundPlayer> m_sounds;
    UrlOpener &m_urlOpener;
    std::unique_ptr<ApplicationExit> m_applicationExit;
    std::unique_ptr<Accelerometer> m_accelerometer;
    std::unique_ptr<WebClient> m_web;
    std::unique_ptr<PageViewTracker> m_analytics;
    QrencodeEncoder m_qrEncoder;
    QString m_documentsDirectory;
    QString m_driverLibrary;
    QString m_driverReason;
    bool m_driverChosen;
};
