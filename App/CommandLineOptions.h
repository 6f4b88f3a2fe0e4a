#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the user asked for on the command line.
struct CommandLineOptions
{
    enum class Keychain
    {
        System,
        Memory
    };

    QString command; // empty: the window
    // The word that picks a form of the command ("set" in `settings set`), if any.
    QString subcommand;
    QStringList commandArguments;
    QString dataDirectory;
    QString driver; // empty: chosen by itself
    QString world;
    Keychain keychain = Keychain::System;
    bool json = false;
    bool passphraseFromStandardInput = false;
    // Where `share` writes its code as a picture; empty: to the terminal.
    QString pngFile;
    // The log's ordinary steps too, not only what went wrong.
    bool verbose = false;
    bool help = false;
    bool version = false;

    // The options, or a one-line error message in `error`.
    static std::optional<CommandLineOptions> parse(const QStringList &arguments, QString &error);
    static QString helpText();
};
