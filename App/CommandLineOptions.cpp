#include "App/CommandLineOptions.h"

#include <QCommandLineParser>

namespace {

struct Command
{
    const char *name;
    // The word after the name that picks this form of the command, if any.
    const char *subcommand;
    const char *argumentNames;
    int argumentCount;
    const char *summary;
};

constexpr Command commands[] = {
    {"scan", "", "", 0, "Scan once and list the networks in range, as the window would."},
    {"autojoin", "", "", 0,
     "Join a network by the automatic-join rules, check the internet; exit 0 when online, or already was."},
    {"join", "", "NAME", 1, "Join the network of this name by hand, check the internet; exit 0 when online."},
    {"status", "", "", 0,
     "Print the network the device is joined to (name, MAC address) and whether the internet answers."},
    {"forget", "", "MAC", 1,
     "Forget the known network of this MAC address (any letter case), with its pass phrase."},
    {"ignore", "", "MAC", 1,
     "Ignore the network of this MAC address (any letter case), in range now, so it is no longer listed."},
    {"drivers", "", "", 0,
     "List the wireless services asked (NetworkManager, iwd, wpa_supplicant), what each answered, and "
     "the driver in use."},
    {"settings", "", "", 0, "Print the current settings."},
    {"settings", "set", "NAME VALUE", 2,
     "Change one setting as the setup tab would; NAME as 'settings' prints it."},
    {"known", "", "", 0, "List the known networks (name, MAC address, security)."},
    {"known", "delete", "MAC", 1,
     "Delete the known networks of this MAC address (any letter case), with the pass phrase."},
    {"ignored", "", "", 0, "List the ignored networks (name, MAC address, security)."},
    {"ignored", "delete", "MAC", 1, "Delete the ignored networks of this MAC address (any letter case)."},
};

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
        QStringLiteral("The wireless driver: 'sim' (the simulated radio), 'networkmanager', "
                       "'wpasupplicant', or the path of a driver plugin. Chosen by itself when not given: "
                       "the first of NetworkManager, iwd and wpa_supplicant that drives a Wi-Fi device, "
                       "else the simulated radio."),
        QStringLiteral("NAME|PATH")};
    QCommandLineOption world{
        QStringLiteral("world"),
        QStringLiteral("The world file of the simulated radio (the demo world when not given)."),
        QStringLiteral("FILE")};
    QCommandLineOption language{
        QStringLiteral("language"),
        QStringLiteral("The language of the texts: 'de' (German) or 'en' (English). Taken from the desktop "
                       "when not given (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG); a language Zorvi "
                       "has no texts in gives English."),
        QStringLiteral("de|en")};
    QCommandLineOption json{QStringLiteral("json"), QStringLiteral("Print the result as JSON.")};
    QCommandLineOption passphraseStdin{
        QStringLiteral("passphrase-stdin"),
        QStringLiteral("With join: read the pass phrase from the first line of "
                       "standard input.")};
    QCommandLineOption verbose{
        QStringLiteral("verbose"),
        QStringLiteral("Log Zorvi's ordinary steps on standard error too (each network a scan lists, "
                       "each row written), not only warnings and errors.")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version of Zorvi.")};

    Parser()
    {
        QString description =
            QStringLiteral("Zorvi finds the wireless networks around you, lists them and joins "
                           "them.\nWith no command it opens its window.\n\nCommands:");
        for (const Command &command : commands) {
            QStringList usage{QString::fromLatin1(command.name), QString::fromLatin1(command.subcommand),
                              QString::fromLatin1(command.argumentNames)};
            usage.removeAll(QString());
            description += QStringLiteral("\n  %1  %2")
                               .arg(usage.join(u' '), -25)
                               .arg(QString::fromLatin1(command.summary));
        }
        parser.setApplicationDescription(description);
        parser.addOptions({dataDirectory, driver, world, keychain, language, json, passphraseStdin, verbose,
                           help, version});
        parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands above."),
                                     QStringLiteral("[command]"));
    }
};

} // namespace

std::optional<CommandLineOptions> CommandLineOptions::parse(const QStringList &arguments, QString &error)
{
    Parser parser;
    if (!parser.parser.parse(arguments)) {
        error = parser.parser.errorText();
        return std::nullopt;
    }
    CommandLineOptions options;
    options.help = parser.parser.isSet(parser.help);
    options.version = parser.parser.isSet(parser.version);
    options.json = parser.parser.isSet(parser.json);
    options.passphraseFromStandardInput = parser.parser.isSet(parser.passphraseStdin);
    options.verbose = parser.parser.isSet(parser.verbose);
    options.dataDirectory = parser.parser.value(parser.dataDirectory);
    options.driver = parser.parser.value(parser.driver);
    options.world = parser.parser.value(parser.world);
    options.language = parser.parser.value(parser.language);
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
    if (positional.isEmpty())
        return options;
    options.command = positional.first();
    options.commandArguments = positional.mid(1);
    bool known = false;
    for (const Command &command : commands) {
        if (options.command != QLatin1String(command.name))
            continue;
        known = true;
        const bool hasSubcommand = *command.subcommand != '\0';
        if (hasSubcommand && options.commandArguments.value(0) != QLatin1String(command.subcommand))
            continue;
        if (options.commandArguments.size() - hasSubcommand != command.argumentCount)
            continue;
        if (hasSubcommand)
            options.subcommand = options.commandArguments.takeFirst();
        return options;
    }
    error = known ? QStringLiteral("Wrong arguments for '%1'; see 'zorvi --help'.").arg(options.command)
                  : QStringLiteral("Unknown command '%1'; see 'zorvi --help'.").arg(options.command);
    return std::nullopt;
}

QString CommandLineOptions::helpText()
{
    return Parser().parser.helpText();
}
