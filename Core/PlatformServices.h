#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

class Accelerometer;
class PageViewTracker;
class QrEncoder;
class AlertPresenter;
class ApplicationExit;
class CredentialStore;
class Reachability;
class RunLoop;
class SoundPlayer;
class UrlOpener;
class WebClient;

// What the application core needs from the system it runs on.
struct PlatformServices
{
    RunLoop &runLoop;
    CredentialStore &credentialStore;
    AlertPresenter &alerts;
    Reachability &reachability;
    SoundPlayer &sounds;
    UrlOpener &urlOpener;
    ApplicationExit &applicationExit;
    Accelerometer &accelerometer;
    PageViewTracker &analytics;
    const QrEncoder &qrEncoder;
    WebClient &web;
    QString documentsDirectory;
    // The wireless driver plugin to load for every scan and join.
    QString driverLibrary;
    // Where resource files that need a path of their own (the sounds) are found, in order.
    QStringList resourceDirectories;
    // How long the driver may take over one operation before the window says so and its host is
    // ended.
    static constexpr std::chrono::milliseconds defaultDriverLimit{45'000};
    std::chrono::milliseconds driverLimit = defaultDriverLimit;
    // The program that hosts the plugin in a process of its own: zorvi-driver-host, beside the
    // plugins.
    QString driverHostProgram;
};
