/*
 * Turns the raw arguments into options and hands them to the command line interface, whose result
 * becomes the exit status. A command line that does not parse ends with status 2 before any Qt
 * application object exists.
 */
#include "Gui/ZorviApplication.h"

#include "Core/CommandLineInterface.h"

#include <QCoreApplication>

#include <cstdio>

int ZorviApplication::run(int argc, char *argv[])
{
    // Copied before QCoreApplication is built, since that removes the arguments it recognises from
    // argv.
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    QString error;
    std::optional<CommandLineOptions> options = CommandLineOptions::parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "zorvi: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORVI_VERSION));
    // The window comes later; until then Zorvi with no command shows its settings.
    if (options->command.isEmpty())
        options->command = QStringLiteral("settings");
    return CommandLineInterface(std::move(*options)).run();
}
