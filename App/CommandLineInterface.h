#pragma once

#include "App/CommandLineOptions.h"
#include "Core/DatabaseError.h"
#include "Core/ListedNetworkEntry.h"

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

class JsonStream;
class SavedNetworks;
class UITableViewExAppDelegate;

// The commands that run the application core without its window, for terminals and scripts.
class CommandLineInterface
{
public:
    explicit CommandLineInterface(CommandLineOptions options);

    // The process's exit status.
    int run();

private:
    int autojoin(UITableViewExAppDelegate &delegate);
    int join(UITableViewExAppDelegate &delegate);
    int ignore(UITableViewExAppDelegate &delegate);
    int printScan(UITableViewExAppDelegate &delegate);
    int printStatus(UITableViewExAppDelegate &delegate);
    int printSettings(UITableViewExAppDelegate &delegate);
    // The wireless services asked, what each answered, and the driver in use.
    int printDrivers();
    int printKnown(UITableViewExAppDelegate &delegate);
    int printIgnored(UITableViewExAppDelegate &delegate);
    int setSetting(UITableViewExAppDelegate &delegate);
    int deleteKnown(UITableViewExAppDelegate &delegate);
    int deleteIgnored(UITableViewExAppDelegate &delegate);
    int deleteListed(UITableViewExAppDelegate &delegate,
                     QStringList (SavedNetworks::*matching)(const QString &),
                     void (SavedNetworks::*remove)(const QString &), const char *noMatchKey);

    // `emptyKey` says that the list is empty.
    int printListed(const QList<ListedNetworkEntry> &entries, const char *emptyKey);

    // One line on standard error, the database's failure in place of the message when there
    // was one; the exit status of a failed command.
    int fail(const QString &message);
    // Writes the JSON straight to standard output; says so when it could not.
    int writeJson(const std::function<void(JsonStream &)> &write);

    CommandLineOptions m_options;
    QTextStream m_out;
    // The driver failed: the log has said so in its line, the one this command prints about it.
    bool m_driverFailed = false;
    // The first failure of the database file in this run.
    std::optional<DatabaseError> m_databaseError;
    bool m_databaseErrorSaid = false;
};
