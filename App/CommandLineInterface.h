#pragma once

#include "App/CommandLineOptions.h"
#include "Core/DatabaseError.h"
#include "Core/ListedNetworkEntry.h"
#include "Core/ScanRecord.h"
#include "Core/WirelessDriver.h"

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

class JsonStream;
class QIODevice;
struct NetworkShare;
struct QrMatrix;
class SavedNetworks;
class UITableViewExAppDelegate;

// The commands that run the application core without its window, for terminals and scripts.
class CommandLineInterface
{
public:
    // Draws a QR code as a PNG picture onto the device, each module that many pixels; false when
    // it cannot, with the reason in `error` when the device's own error does not say it.
    using PictureWriter =
        std::function<bool(const QrMatrix &code, int modulePixels, QIODevice &device, QString &error)>;

    CommandLineInterface(CommandLineOptions options, PictureWriter writePicture);

    // The process's exit status.
    int run();

private:
    int autojoin(UITableViewExAppDelegate &delegate);
    int join(UITableViewExAppDelegate &delegate);
    int ignore(UITableViewExAppDelegate &delegate);
    // Puts the scan to the driver, to be awaited by withFreshScan.
    void startScan(UITableViewExAppDelegate &delegate);
    int printScan(UITableViewExAppDelegate &delegate);
    // Per channel, how many networks the list has there and the strongest of them.
    int printChannels(UITableViewExAppDelegate &delegate);
    struct ListedScan;
    // Scans once and hands `print` the networks as the window would list them; a failure, or a
    // list with nothing in it, is said here instead.
    int withFreshScan(UITableViewExAppDelegate &delegate,
                      const std::function<int(const ListedScan &)> &print);
    int printListedScan(const ListedScan &scanned);
    int printStatus(UITableViewExAppDelegate &delegate);
    int printSettings(UITableViewExAppDelegate &delegate);
    // The wireless services asked, what each answered, and the driver in use.
    int printDrivers();
    int printKnown(UITableViewExAppDelegate &delegate);
    int printIgnored(UITableViewExAppDelegate &delegate);
    int setSetting(UITableViewExAppDelegate &delegate);
    int deleteKnown(UITableViewExAppDelegate &delegate);
    int deleteIgnored(UITableViewExAppDelegate &delegate);
    int share(UITableViewExAppDelegate &delegate);
    int deleteListed(UITableViewExAppDelegate &delegate,
                     QStringList (SavedNetworks::*matching)(const QString &),
                     void (SavedNetworks::*remove)(const QString &), const char *noMatchKey);

    // The code of --png, replacing the file of that name.
    int writePicture(const NetworkShare &shared);

    // `emptyKey` says that the list is empty.
    int printListed(const QList<ListedNetworkEntry> &entries, const char *emptyKey);

    // One line on standard error, the database's failure in place of the message when there
    // was one; the exit status of a failed command.
    int fail(const QString &message);
    // Writes the JSON straight to standard output; says so when it could not.
    int writeJson(const std::function<void(JsonStream &)> &write);

    CommandLineOptions m_options;
    PictureWriter m_writePicture;
    QTextStream m_out;
    // The driver failed: the log has said so in its line, the one this command prints about it.
    bool m_driverFailed = false;
    // The first failure of the database file in this run.
    std::optional<DatabaseError> m_databaseError;
    bool m_databaseErrorSaid = false;

    using Scanned = WirelessDriver::ScanWithCurrentNetwork;
    // The started scan's answer, once it is over; nothing when the driver did not answer in time.
    std::optional<Scanned> m_scanned;
    bool m_scanOver = false;
};
