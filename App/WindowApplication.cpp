/*
 * Starts the window and everything behind it, then stays in Qt's event loop until the program
 * ends. The command line gives the options, the options give the services, the services' platform
 * gives the delegate, and the window is built on that delegate. Destruction runs the other way
 * round, so the window goes before the objects it was built on. The exit code is 2 when the
 * options or the services cannot be had, otherwise the event loop's own.
 */
#include "App/WindowApplication.h"

#include "App/ApplicationServices.h"
#include "App/MainWindow.h"
#include "App/ZorviApplication.h"
#include "Classes/RootViewController.h"
#include "Classes/UITableViewExAppDelegate.h"
#include "Core/BuildSettings.h"
#include "Core/DriverChoice.h"
#include "Gui/ApplicationLook.h"
#include "Gui/DesktopServicesUrlOpener.h"
#include "Gui/QtAlertPresenter.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>

int WindowApplication::run(int argc, char *argv[])
{
    // The plugin has its own copy of Zorvi's state: the language is chosen again here.
    const std::optional<CommandLineOptions> options = ZorviApplication::options(argc, argv);
    return options ? runWindow(argc, argv, *options) : 2;
}

int WindowApplication::runWindow(int argc, char *argv[], const CommandLineOptions &options,
                                 const std::function<void(MainWindow &)> &onShown)
{
    QApplication application(argc, argv);
    ZorviApplication::setUp(options);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zorvi"));
    // Lets the desktop match the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(BuildSettings::applicationId));
    ApplicationLook::apply();

    QtAlertPresenter alerts;
    DesktopServicesUrlOpener urlOpener;
    QString error;
    const std::unique_ptr<ApplicationServices> services =
        ApplicationServices::create(options, alerts, urlOpener, error);
    if (!services) {
        std::fprintf(stderr, "zorvi: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    UITableViewExAppDelegate delegate(services->platform());
    QPointer<RootViewController> root;
    // The window does not exist yet, so the callback holds the pointer itself by reference and
    // reads it on each call. While it is null, before the window is made or after the controller
    // is gone, the call does nothing.
    delegate.applicationDidFinishLaunching([&root] {
        if (root)
            root->startUpScanArrived();
    });
    MainWindow window(delegate, DriverChoice::isSimulated(services->platform().driverLibrary));
    root = window.rootViewController();
    window.setSimulatedWorld(options.world);
    const bool simulated = DriverChoice::isSimulated(services->platform().driverLibrary);
    // A simulated radio that was asked for says so in its own notice already.
    if (!simulated || services->driverChosen()) {
        window.setDriverReason(services->driverReason());
        std::fprintf(stderr, "zorvi: %s\n", services->driverReason().toLocal8Bit().constData());
    }
    // The services needed the presenter before there was a window, so it is given one only now.
    alerts.setWindow(&window);
    window.show();
    if (onShown)
        onShown(window);
    return application.exec();
}
