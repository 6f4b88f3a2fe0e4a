/*
 * Turns the raw command line into options and then takes one of two ways. With no command and
 * neither help nor version asked for, it loads the window's plugin and passes argc and argv on;
 * otherwise it makes a QCoreApplication and runs the command line interface. The language is
 * settled before parsing, and the plugin is looked up at run time for the window and for pictures
 * alike. Exit code 2 stands for bad options or a window that cannot be loaded.
 */
#include "App/ZorviApplication.h"

#include "App/ApplicationServices.h"
#include "App/CommandLineInterface.h"
#include "Core/BuildSettings.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/PlatformPlugin.h"
#include "Platform/SystemLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace {

// Before the first text is looked up, the command line's mistakes included: the --language
// word is picked out ahead of the parser, whose messages are in the language chosen. Dates follow
// the desktop's locale, or the language asked for when that is another one.
void chooseLanguage(const QStringList &arguments)
{
    Language language = LanguageChoice::ofEnvironment(QProcessEnvironment::systemEnvironment());
    std::optional<QString> asked;
    // Starts past the program's name and stops at a bare --, after which words are no longer
    // options. The last request wins: with --language=de --language fr, asked ends as fr. A final
    // --language with no word after it changes nothing here.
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
        // A language Zorvi does not have gives English, even where the environment had chosen
        // another.
        language = named.value_or(Language::English);
        const QLocale locale(LanguageChoice::code(language));
        // Compares languages only, so a desktop set to de_AT would keep its Austrian formats when
        // German is asked for.
        if (QLocale::system().language() != locale.language())
            QLocale::setDefault(locale);
    }
    LocalizedStringTable::use(language);
}

// An entry point of the window's plugin, which holds Qt's pictures along with the window.
void *windowPluginEntry(const char *symbol, QString &error)
{
    // Before any application exists to say where the program is.
    const QString binaryDirectory = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return PlatformPlugin::entryPoint(ApplicationServices::platformPluginDirectories(binaryDirectory),
                                      QStringLiteral("window"), symbol, error);
}

bool writePicture(const QrMatrix &code, int modulePixels, QIODevice &device, QString &error)
{
    void *entry = windowPluginEntry(ZorviApplication::pictureEntryPoint, error);
    // The cast is unchecked: the plugin's function has to have exactly the signature of
    // PictureEntryPoint.
    return entry &&
           reinterpret_cast<ZorviApplication::PictureEntryPoint>(entry)(&code, modulePixels, &device);
}

} // namespace

void ZorviApplication::setUp(const CommandLineOptions &options)
{
    QCoreApplication::setApplicationName(QStringLiteral("zorvi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORVI_VERSION));
    if (options.verbose)
        SystemLog::setTracing(true);
}

std::optional<CommandLineOptions> ZorviApplication::options(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    chooseLanguage(arguments);
    QString error;
    std::optional<CommandLineOptions> options = CommandLineOptions::parse(arguments, error);
    if (!options)
        std::fprintf(stderr, "zorvi: %s\n", error.toLocal8Bit().constData());
    return options;
}

int ZorviApplication::run(int argc, char *argv[])
{
    std::optional<CommandLineOptions> options = ZorviApplication::options(argc, argv);
    if (!options)
        return 2;
    if (options->command.isEmpty() && !options->help && !options->version)
        return runWindow(argc, argv);
    QCoreApplication application(argc, argv);
    setUp(*options);
    // The function is only passed on here. The plugin is looked up when writePicture is called, so
    // a command that writes no picture does not wait for it.
    return CommandLineInterface(std::move(*options), writePicture).run();
}

int ZorviApplication::runWindow(int argc, char *argv[])
{
    QString error;
    void *entry = windowPluginEntry(windowEntryPoint, error);
    if (!entry) {
        std::fprintf(stderr, "zorvi: The window cannot be shown: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    return reinterpret_cast<WindowEntryPoint>(entry)(argc, argv);
}
