#include "App/ZorviApplication.h"

#include "App/ApplicationServices.h"
#include "App/CommandLineInterface.h"
#include "App/MainWindow.h"
#include "Classes/RootViewController.h"
#include "Classes/UITableViewExAppDelegate.h"
#include "Core/BuildSettings.h"
#include "Core/DriverChoice.h"
#include "Gui/ApplicationLook.h"
#include "Gui/DesktopServicesUrlOpener.h"
#include "Gui/QtAlertPresenter.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/SystemLog.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>

#include <cstdio>

namespace {

// Once the application exists: making it applies QT_LOGGING_RULES, which --verbose overrides.
void setUpApplication(const CommandLineOptions &options)
{
    QCoreApplication::setApplicationName(QStringLiteral("zorvi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORVI_VERSION));
    if (options.verbose)
        SystemLog::setTracing(true);
}

// Before the first text is looked up, the command line's mistakes included: the --language
// word is picked out ahead of the parser, whose messages are in the language chosen. Dates follow
// the desktop's locale, or the language asked for when that is another one.
void chooseLanguage(const QStringList &arguments)
{
    Language language = LanguageChoice::ofEnvironment(QProcessEnvironment::systemEnvironment());
    std::optional<QString> asked;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        if (arguments[index] == u"--")
            break;
        if (arguments[index] == u"--language" && index + 1 < arguments.size())
            asked = arguments[index + 1];
        else if (arguments[index].startsWith(u"--language="))
            asked = arguments[index].section(u'=', 1);
    }
    if (asked) {
        const std::optional<Language> named = LanguageChoice::named(*asked);
        if (!named)
            std::fprintf(stderr, "zorvi: Zorvi has no texts in '%s' (it speaks %s); the texts are English.\n",
                         asked->toLocal8Bit().constData(),
                         LanguageChoice::spokenCodes().toLocal8Bit().constData());
        language = named.value_or(Language::English);
        const QLocale locale(LanguageChoice::code(language));
        if (QLocale::system().language() != locale.language())
            QLocale::setDefault(locale);
    }
    LocalizedStringTable::use(language);
}

} // namespace

int ZorviApplication::runWindow(int argc, char *argv[], const CommandLineOptions &options,
                                const std::function<void(MainWindow &)> &onShown)
{
    QApplication application(argc, argv);
    setUpApplication(options);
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
    alerts.setWindow(&window);
    window.show();
    if (onShown)
        onShown(window);
    return application.exec();
}

int ZorviApplication::run(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    chooseLanguage(arguments);
    QString error;
    std::optional<CommandLineOptions> options = CommandLineOptions::parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "zorvi: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    if (options->command.isEmpty() && !options->help && !options->version)
        return runWindow(argc, argv, *options);
    QCoreApplication application(argc, argv);
    setUpApplication(*options);
    return CommandLineInterface(std::move(*options)).run();
}
