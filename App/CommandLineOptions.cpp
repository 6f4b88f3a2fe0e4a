/*
 * Turns the process's arguments into a CommandLineOptions, or into one error message, and composes
 * the help text. One table of commands serves both jobs: its rows become the command list in the
 * help, and parsing looks for the row that fits the words typed. Parsing takes the options first,
 * then the positional words, and stops at the first thing it cannot accept. Nothing is run or
 * printed here; the caller gets the result and acts on it.
 */
#include "App/CommandLineOptions.h"

#include "Platform/LocalizedStringTable.h"

#include <QCommandLineParser>

namespace {

struct Command
{
    const char *name;
    // The word after the name that picks this form of the command, if any.
    const char *subcommand;
    // Only for the help; the check while parsing uses argumentCount, so the two have to be changed
    // together.
    const char *argumentNames;
    // Does not count the subcommand: `settings set NAME VALUE` has 2.
    int argumentCount;
    const char *summaryKey;
};

// The rows appear in the help in this order, and the first one that fits wins. Forms that share a
// name are told apart by subcommand and argument count, so a new form must differ in one of them.
constexpr Command commands[] = {
    {"scan", "", "", 0, "cliScanHelpKey"},
    {"channels", "", "", 0, "cliChannelsHelpKey"},
    {"autojoin", "", "", 0, "cliAutojoinHelpKey"},
    {"join", "", "NAME", 1, "cliJoinHelpKey"},
    {"status", "", "", 0, "cliStatusHelpKey"},
    {"forget", "", "MAC", 1, "cliForgetHelpKey"},
    {"ignore", "", "MAC", 1, "cliIgnoreHelpKey"},
    {"drivers", "", "", 0, "cliDriversHelpKey"},
    {"settings", "", "", 0, "cliSettingsHelpKey"},
    {"settings", "set", "NAME VALUE", 2, "cliSettingsSetHelpKey"},
    {"known", "", "", 0, "cliKnownHelpKey"},
    {"known", "delete", "MAC", 1, "cliKnownDeleteHelpKey"},
    {"ignored", "", "", 0, "cliIgnoredHelpKey"},
    {"ignored", "delete", "MAC", 1, "cliIgnoredDeleteHelpKey"},
    {"share", "", "MAC", 1, "cliShareHelpKey"},
};

// The option objects are members because they are used twice: the constructor registers them, and
// parse() passes the same objects back to ask for their values. Their descriptions are looked up
// as the object is built, so the language must be settled by then.
struct Parser
{
    QCommandLineParser parser;
    QCommandLineOption dataDirectory{QStringLiteral("data-dir"), localizedString("cliDataDirHelpKey"),
                                     QStringLiteral("DIR")};
    QCommandLineOption keychain{QStringLiteral("keychain"), localizedString("cliKeychainHelpKey"),
                                QStringLiteral("system|memory")};
    QCommandLineOption driver{QStringLiteral("driver"), localizedString("cliDriverHelpKey"),
                              QStringLiteral("NAME|PATH")};
    QCommandLineOption world{QStringLiteral("world"), localizedString("cliWorldHelpKey"),
                             QStringLiteral("FILE")};
    QCommandLineOption language{QStringLiteral("language"), localizedString("cliLanguageHelpKey"),
                                QStringLiteral("de|en")};
    QCommandLineOption json{QStringLiteral("json"), localizedString("cliJsonHelpKey")};
    QCommandLineOption passphraseStdin{QStringLiteral("passphrase-stdin"),
                                       localizedString("cliPassphraseStdinHelpKey")};
    QCommandLineOption png{QStringLiteral("png"), localizedString("cliPngHelpKey"), QStringLiteral("FILE")};
    QCommandLineOption verbose{QStringLiteral("verbose"), localizedString("cliVerboseHelpKey")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, localizedString("cliHelpHelpKey")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               localizedString("cliVersionHelpKey")};

    Parser()
    {
        QString description = localizedString("cliDescriptionKey");
        for (const Command &command : commands) {
            QStringList usage{QString::fromLatin1(command.name), QString::fromLatin1(command.subcommand),
                              QString::fromLatin1(command.argumentNames)};
            // A command without a subcommand or arguments has empty strings here, which would
            // leave stray spaces once joined.
            usage.removeAll(QString());
            // The negative width pads on the right to 25 characters, so the summaries line up:
            // `settings set NAME VALUE` has 23 and gets two spaces more. A longer usage would not
            // be cut but would push its summary out of the column.
            description += QStringLiteral("\n  %1  %2")
                               .arg(usage.join(u' '), -25)
                               .arg(localizedString(command.summaryKey));
        }
        parser.setApplicationDescription(description);
        // Taken before the options are parsed (ZorviApplication), so that their messages are in it.
        parser.addOptions({dataDirectory, driver, world, keychain, language, json, passphraseStdin, png,
                           verbose, help, version});
        // This only describes the command in the help; the parser does not check positional words
        // against it, so parse() does that with the table.
        parser.addPositionalArgument(QStringLiteral("command"), localizedString("cliCommandArgumentHelpKey"),
                                     QStringLiteral("[command]"));
    }
};

} // namespace

// The first element of `arguments` is taken as the program's name and skipped, as
// QCommandLineParser expects.
std::optional<CommandLineOptions> CommandLineOptions::parse(const QStringList &arguments, QString &error)
{
    Parser parser;
    // parse() reports a failure and returns, where process() would print the message and end the
    // program itself.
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
    options.pngFile = parser.parser.value(parser.png);
    // An absent option and `--png=` both give an empty value; isSet tells them apart, so that an
    // empty file name is refused rather than taken as no picture wanted.
    if (parser.parser.isSet(parser.png) && options.pngFile.isEmpty()) {
        error = localizedString("cliPngNeedsFileKey");
        return std::nullopt;
    }
    if (parser.parser.isSet(parser.keychain)) {
        const QString keychain = parser.parser.value(parser.keychain);
        if (keychain == u"memory")
            options.keychain = Keychain::Memory;
        else if (keychain != u"system") {
            error = localizedString("cliUnknownKeychainKey").arg(keychain);
            return std::nullopt;
        }
    }
    const QStringList positional = parser.parser.positionalArguments();
    // value(0) is empty when there is no command, so --png on its own is refused too.
    if (parser.parser.isSet(parser.png) && positional.value(0) != u"share") {
        error = localizedString("cliPngWithShareKey");
        return std::nullopt;
    }
    // No command is a valid result, not an error: the command stays empty and the options read so
    // far are kept.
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
        // A row with a subcommand fits only if the first word after the name is that subcommand.
        if (hasSubcommand && options.commandArguments.value(0) != QLatin1String(command.subcommand))
            continue;
        // hasSubcommand counts as 1 when true, taking the subcommand's word off the total. `known
        // delete MAC` has two words: the plain `known` row wants 0 and is passed over, the
        // `delete` row gets 2 - 1 = 1 and fits.
        if (options.commandArguments.size() - hasSubcommand != command.argumentCount)
            continue;
        // Moved out of the list, so that commandArguments holds just the arguments proper.
        if (hasSubcommand)
            options.subcommand = options.commandArguments.takeFirst();
        return options;
    }
    // A name that was found, but with no row that fitted, means wrong arguments: `known delete`
    // without a MAC ends here.
    error = localizedString(known ? "cliWrongArgumentsKey" : "cliUnknownCommandKey").arg(options.command);
    return std::nullopt;
}

QString CommandLineOptions::helpText()
{
    return Parser().parser.helpText();
}
