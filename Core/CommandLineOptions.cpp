/*
 * Turns the argument list into a CommandLineOptions, or into a one-line error. A table of commands
 * drives both the help text and the check of a command's name and argument count, while Qt's
 * parser deals with the options. parse() only records what was asked: help and version come back
 * as flags for the caller to act on. Each call builds its own Parser, so nothing is shared between
 * calls.
 */
#include "Core/CommandLineOptions.h"

#include <QCommandLineParser>

namespace {

// One row of the command table; the strings are plain Latin-1 literals, so the table can be
// constexpr.
struct Command
{
    const char *name;
    // The exact number of words that must follow the command: neither fewer nor more are accepted.
    int argumentCount;
    const char *summary;
};

// A row added here shows up in the help and passes parse() at once; carrying the command out is up
// to whoever reads the options.
constexpr Command commands[] = {
    {"scan", 0, "Scan once and list the networks in range, as the window would."},
    {"autojoin", 0, "Join a network by the automatic-join rules, check the internet; exit 0 when online."},
    {"join", 1, "Join the network of this name by hand, check the internet; exit 0 when online."},
    {"forget", 1, "Forget the known network of this MAC address, with its pass phrase."},
    {"ignore", 1, "Ignore the network of this MAC address, in range now, so it is no longer listed."},
    {"settings", 0, "Print the current settings."},
    {"known", 0, "List the known networks (name, MAC address, security)."},
    {"ignored", 0, "List the ignored networks (name, MAC address, security)."},
};

// Qt's parser together with its option objects, which are kept as members so that parse() can ask
// for a value by the object instead of repeating the option's name.
struct Parser
{
    QCommandLineParser parser;
    QCommandLineOption dataDirectory{
        QStringLiteral("data-dir"),
        QStringLiteral("Keep the database in DIR instead of the user's data directory."),
        QStringLiteral("DIR")};
    QCommandLineOption keychain{
        QStringLiteral("keychain"),
        QStringLiteral("Where pass phrases are kept: 'system' (the Secret Service, the "
                       "default) or 'memory' (forgotten when Zorvi ends)."),
        QStringLiteral("system|memory")};
    QCommandLineOption driver{
        QStringLiteral("driver"),
        QStringLiteral("The wireless driver: 'sim' (the simulated radio), 'networkmanager', or "
                       "the path of a driver plugin. Chosen by itself when not given."),
        QStringLiteral("NAME|PATH")};
    QCommandLineOption world{
        QStringLiteral("world"),
        QStringLiteral("The world file of the simulated radio (the demo world when not given)."),
        QStringLiteral("FILE")};
    QCommandLineOption json{QStringLiteral("json"), QStringLiteral("Print the result as JSON.")};
    QCommandLineOption passphraseStdin{
        QStringLiteral("passphrase-stdin"),
        QStringLiteral("With join: read the pass phrase from the first line of "
                       "standard input.")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version of Zorvi.")};

    Parser()
    {
        QString description =
            QStringLiteral("Zorvi finds the wireless networks around you, lists them and joins "
                           "them.\nWith no command it opens its window.\n\nCommands:");
        // The commands go into the description because Qt's parser knows only options and
        // positional arguments. The negative width pads on the right to ten characters: "scan"
        // gets six spaces and "autojoin" two, so the summaries line up.
        for (const Command &command : commands)
            description += QStringLiteral("\n  %1  %2")
                               .arg(QString::fromLatin1(command.name), -10)
                               .arg(QString::fromLatin1(command.summary));
        parser.setApplicationDescription(description);
        parser.addOptions({dataDirectory, driver, world, keychain, json, passphraseStdin, help, version});
        parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands above."),
                                     QStringLiteral("[command]"));
    }
};

} // namespace

// Checks in a fixed order and stops at the first problem: the options' syntax, the keychain, then
// the command. A help or version flag does not cut this short, so an unknown command beside it is
// still an error.
std::optional<CommandLineOptions> CommandLineOptions::parse(const QStringList &arguments, QString &error)
{
    Parser parser;
    // parse() returns false on a bad option, whereas Qt's process() would print the message and
    // end the program itself. The first argument is taken as the program's name.
    if (!parser.parser.parse(arguments)) {
        error = parser.parser.errorText();
        return std::nullopt;
    }
    CommandLineOptions options;
    options.help = parser.parser.isSet(parser.help);
    options.version = parser.parser.isSet(parser.version);
    options.json = parser.parser.isSet(parser.json);
    options.passphraseFromStandardInput = parser.parser.isSet(parser.passphraseStdin);
    options.dataDirectory = parser.parser.value(parser.dataDirectory);
    options.driver = parser.parser.value(parser.driver);
    options.world = parser.parser.value(parser.world);
    // Guarded by isSet(), as an option not given has an empty value, which would be refused below
    // as an unknown keychain.
    if (parser.parser.isSet(parser.keychain)) {
        const QString keychain = parser.parser.value(parser.keychain);
        if (keychain == u"memory")
            options.keychain = Keychain::Memory;
        else if (keychain != u"system") {
            error = QStringLiteral("Unknown keychain '%1': use 'system' or 'memory'.").arg(keychain);
            return std::nullopt;
        }
    }
    const QStringList positional = parser.parser.positionalArguments();
    // No command is valid and leaves the command empty.
    if (positional.isEmpty())
        return options;
    options.command = positional.first();
    options.commandArguments = positional.mid(1);
    for (const Command &command : commands) {
        if (options.command != QLatin1String(command.name))
            continue;
        // With "join", the arguments "Blue Cafe" as one quoted word count as 1 and pass; unquoted
        // they count as 2 and are refused.
        if (options.commandArguments.size() != command.argumentCount) {
            error = QStringLiteral("'%1' takes %2 argument(s); see 'zorvi --help'.")
                        .arg(options.command, QString::number(command.argumentCount));
            return std::nullopt;
        }
        return options;
    }
    error = QStringLiteral("Unknown command '%1'; see 'zorvi --help'.").arg(options.command);
    return std::nullopt;
}

QString CommandLineOptions::helpText()
{
    // A fresh Parser is enough, since the text depends on the declared options and not on parsed
    // arguments.
    return Parser().parser.helpText();
}
