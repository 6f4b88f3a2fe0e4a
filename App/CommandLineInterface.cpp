/*
 * Carries out one command and turns its result into text, JSON and an exit status: 0 when it is
 * done, 1 when it failed, 2 when no driver or services could be set up. run() answers help,
 * version and the drivers command by itself; for the others it builds the services and the
 * delegate, hooks up the flags for driver and database failures, loads the settings and calls one
 * handler from a table. Handlers that need the radio put their question to the driver's service
 * and turn the event loop until it is answered or overdue. Failures mostly leave through fail(),
 * where a recorded database error outranks the handler's own message.
 */
#include "App/CommandLineInterface.h"

#include "App/ApplicationServices.h"
#include "App/PrintingAlertPresenter.h"
#include "Classes/ManualConnection.h"
#include "Classes/SetupTabColumn.h"
#include "Classes/SingleNetwork.h"
#include "Classes/UITableViewExAppDelegate.h"
#include "Core/ChannelSummary.h"
#include "Core/DatabaseRepair.h"
#include "Core/DriverChoice.h"
#include "Core/JsonStream.h"
#include "Core/NetworkShare.h"
#include "Core/PrintableText.h"
#include "Core/QrBlockText.h"
#include "Core/SavedNetworks.h"
#include "Core/StoredDate.h"
#include "Platform/DesktopUrlOpener.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/RunLoop.h"

#include <QCoreApplication>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <variant>

#include <unistd.h>

namespace {

// Every text of the value, however deep in a driver's keys, as strict JSON readers take it.
QJsonValue jsonSafe(const QJsonValue &value)
{
    // Texts are cleaned here, arrays and objects are walked by recursion, and numbers, booleans
    // and null fall through unchanged.
    if (value.isString())
        return PrintableText::withoutLoneSurrogates(value.toString());
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &item : value.toArray())
            array.append(jsonSafe(item));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    // Writing through the iterator detaches this copy from the data it shares with the caller's
    // value, which stays as it was. The explicit QJsonValue turns the iterator's reference into a
    // value and so selects the overload for values. Keys are left as they are.
    for (auto item = object.begin(); item != object.end(); ++item)
        *item = jsonSafe(QJsonValue(*item));
    return object;
}

QJsonObject jsonSafe(const QJsonObject &object)
{
    // The wrapping in QJsonValue matters: passing the object itself would select this same
    // overload again and recurse without end.
    return jsonSafe(QJsonValue(object)).toObject();
}

// Lines of columns padded to the widest cell of each, as a terminal shows them.
QString alignedTable(const QList<QStringList> &rows)
{
    // The first pass measures each cell once and finds the widest of each column; the second pads
    // from those figures. Widths are the terminal's, which can differ from the number of
    // characters in the text.
    QList<QList<int>> cellWidths;
    QList<int> widths;
    for (const QStringList &row : rows) {
        QList<int> &cells = cellWidths.emplace_back();
        // Rows may differ in length. The maximum keeps the list from shrinking at a short row, and
        // columns added for a longer one start at width 0.
        widths.resize(std::max(widths.size(), row.size()));
        for (qsizetype column = 0; column < row.size(); ++column) {
            cells.append(PrintableText::terminalWidth(row[column]));
            widths[column] = std::max(widths[column], cells.last());
        }
    }
    QString table;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const QStringList &row = rows[index];
        for (qsizetype column = 0; column < row.size(); ++column) {
            table += row[column];
            // The gap is two blanks beyond the widest cell: with a widest cell of 10, a cell of 4
            // is followed by 10 + 2 - 4 = 8 blanks. The last cell of a row gets none, so lines do
            // not end in padding.
            if (column + 1 < row.size())
                table += QString(widths[column] + 2 - cellWidths[index][column], u' ');
        }
        table += u'\n';
    }
    return table;
}

} // namespace

CommandLineInterface::CommandLineInterface(CommandLineOptions options, PictureWriter writePicture)
    : m_options(std::move(options)), m_writePicture(std::move(writePicture)), m_out(stdout)
{
}

int CommandLineInterface::run()
{
    if (m_options.help) {
        m_out << CommandLineOptions::helpText();
        return 0;
    }
    if (m_options.version) {
        m_out << "zorvi " << ZORVI_VERSION << '\n';
        return 0;
    }
    // Handled before the services are built, as their creation fails without a usable driver, and
    // that is just when this listing is needed.
    if (m_options.command == u"drivers")
        return printDrivers();
    QString error;
    // The services and the delegate below work with these two by reference. Declared first, they
    // are destroyed last.
    PrintingAlertPresenter alerts(m_out);
    DesktopUrlOpener urlOpener;
    const std::unique_ptr<ApplicationServices> services =
        ApplicationServices::create(m_options, alerts, urlOpener, error);
    if (!services) {
        std::fprintf(stderr, "zorvi: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    // Falling back to the simulated radio is never silent where its networks would be taken for
    // the air's.
    const bool radioCommand = m_options.command == u"scan" || m_options.command == u"channels" ||
                              m_options.command == u"join" || m_options.command == u"autojoin" ||
                              m_options.command == u"status" || m_options.command == u"ignore";
    // A driver named with --driver is the user's own choice and gets no remark, even when it is
    // the simulated one.
    if (radioCommand && services->driverChosen() &&
        DriverChoice::isSimulated(services->platform().driverLibrary))
        std::fprintf(stderr, "zorvi: %s\n", services->driverReason().toLocal8Bit().constData());
    UITableViewExAppDelegate delegate(services->platform());
    // Connected before the first operation is started, so that a failure of the early scan is
    // noticed too. Handlers read the flag once their wait is over and return 1 without a message
    // of their own. Capturing `this` is fine, as the delegate is local to run() and goes first.
    QObject::connect(&delegate.networkService(), &NetworkService::driverFailed,
                     [this](const QString &) { m_driverFailed = true; });
    // The first error is kept and later ones are dropped, so the line shown is about what went
    // wrong first. The receiver has to be in place before checkDatabase() and
    // getSetupDataFromDB(), or their errors would be missed.
    delegate.setDatabaseErrorReceiver([this](const DatabaseError &error) {
        if (!m_databaseError)
            m_databaseError = error;
    });
    // The driver's host scans while the database is checked.
    if (m_options.command == u"scan" || m_options.command == u"channels")
        startScan(delegate);
    if (const std::optional<DatabaseRepair::MovedAside> movedAside = delegate.checkDatabase())
        std::fprintf(stderr, "zorvi: %s\n", movedAside->description().toLocal8Bit().constData());
    // Loaded after the check, because the check may have moved the database aside.
    delegate.getSetupDataFromDB();
    // Nothing is done on settings that could not be read.
    if (m_databaseError)
        return fail(QString());
    using Command = int (CommandLineInterface::*)(UITableViewExAppDelegate &);
    // A row applies when command and subcommand both match; an empty subcommand stands for none
    // given. Handlers that take arguments index commandArguments without testing its size, so the
    // count has to be right before run() is called. A new command needs its row here, or it ends
    // up printing the settings.
    const std::tuple<const char16_t *, const char16_t *, Command> commands[] = {
        {u"scan", u"", &CommandLineInterface::printScan},
        {u"channels", u"", &CommandLineInterface::printChannels},
        {u"autojoin", u"", &CommandLineInterface::autojoin},
        {u"join", u"", &CommandLineInterface::join},
        {u"status", u"", &CommandLineInterface::printStatus},
        {u"forget", u"", &CommandLineInterface::deleteKnown},
        {u"ignore", u"", &CommandLineInterface::ignore},
        {u"settings", u"set", &CommandLineInterface::setSetting},
        {u"known", u"", &CommandLineInterface::printKnown},
        {u"known", u"delete", &CommandLineInterface::deleteKnown},
        {u"ignored", u"", &CommandLineInterface::printIgnored},
        {u"ignored", u"delete", &CommandLineInterface::deleteIgnored},
        {u"share", u"", &CommandLineInterface::share},
    };
    // The fallback serves `settings` without a subcommand, which has no row of its own. The loop
    // does not stop at a match, which does no harm as long as each pair of names appears once.
    Command chosen = &CommandLineInterface::printSettings;
    for (const auto &[name, subcommand, command] : commands) {
        if (m_options.command == QStringView(name) && m_options.subcommand == QStringView(subcommand))
            chosen = command;
    }
    const int status = (this->*chosen)(delegate);
    // A write that did not happen fails the command that asked for it.
    return m_databaseError ? fail(QString()) : status;
}

namespace {

// The command line has nothing else to do while the driver or the internet check works.
void waitUntil(const std::function<bool()> &done)
{
    // The condition is tested before the first wait, so work already finished does not block.
    // WaitForMoreEvents then sleeps until something arrives, so the condition must be changed by
    // code that the event loop runs; otherwise this never returns.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The answer to a question put to the driver's service, once the event loop has brought it;
// nothing when the driver did not answer in time.
template <typename Answer, typename Ask> std::optional<Answer> awaited(Ask ask)
{
    // Both callbacks refer to these locals, so the function must not return before one of them has
    // run. A late driver sets only `over` and leaves `answer` empty, which is how the caller tells
    // the two apart.
    std::optional<Answer> answer;
    bool over = false;
    ask(
        [&](Answer value) {
            answer = std::move(value);
            over = true;
        },
        [&] { over = true; });
    waitUntil([&] { return over; });
    return answer;
}

// The first network of a fresh scan for which the test holds; `answered` is false when the
// driver did not answer in time.
std::optional<ScanRecord> firstScanned(UITableViewExAppDelegate &delegate,
                                       const std::function<bool(const ScanRecord &)> &test, bool &answered)
{
    // Two levels of nothing: the outer optional is empty when the answer was overdue, the inner
    // one when the driver answered but had no list.
    const auto scan = awaited<std::optional<QList<ScanRecord>>>(
        [&](auto answer, auto overdue) { delegate.networkService().scan(answer, overdue); });
    // An answer without a list still counts as answered and is then searched like an empty one, so
    // callers test m_driverFailed as well before they trust a missing match.
    answered = scan.has_value();
    for (const ScanRecord &record : scan ? scan->value_or(QList<ScanRecord>()) : QList<ScanRecord>()) {
        if (test(record))
            return record;
    }
    return std::nullopt;
}

// The pass phrase saved for this very network; one saved under its MAC address for another name
// or security stays where it is.
std::optional<QString> savedPassphrase(SavedNetworks saved, const ScanRecord &network)
{
    // Several entries may be stored under one MAC address. The first that fits this network and
    // has a phrase wins.
    for (const KnownNetworkEntry &entry : saved.knownEntriesOf(network.mac())) {
        // An entry for another name or security gives an empty string without its phrase being
        // looked up. An empty phrase counts as none, so the search goes on.
        const QString passphrase = entry.isSavedFor(network) ? saved.passphraseOf(entry) : QString();
        if (!passphrase.isEmpty())
            return passphrase;
    }
    return std::nullopt;
}

QString notAnswering(UITableViewExAppDelegate &delegate)
{
    // The limit's count is divided by 1000 for the message, so 2500 reads as 2.5 and 8000 as 8.
    return localizedString("cliDriverNotAnsweringKey")
        .arg(delegate.networkService().driverLibrary(),
             QString::number(double(delegate.networkService().driverLimit().count()) / 1000.0));
}

} // namespace

int CommandLineInterface::autojoin(UITableViewExAppDelegate &delegate)
{
    // This only starts the attempt. It goes on in the event loop, and lastAutoJoinEnd() is worth
    // reading only once autoJoinUnderWay() has turned false.
    delegate.AutoConnectNetwork();
    waitUntil([&] { return !delegate.autoJoinUnderWay(); });
    if (m_driverFailed)
        return 1;
    using End = UITableViewExAppDelegate::AutoJoinEnd;
    const QString nothing = localizedString("cliNoJoinKey");
    // When no end was recorded, the attempt is reported as if auto-join were switched off.
    switch (delegate.lastAutoJoinEnd().value_or(End::Off)) {
    case End::Online:
        return 0;
    // What was asked for holds: the device is online.
    case End::AlreadyOnline:
        m_out << nothing << localizedString("cliAlreadyOnlineKey") << '\n';
        return 0;
    // The outcome's alert, or the log's line about the driver, has said why.
    case End::NotOnline:
    case End::Overdue:
        return 1;
    case End::Off:
        return fail(nothing + localizedString("cliAutoJoinOffKey"));
    case End::NoList:
        return fail(nothing +
                    localizedString("cliAutoJoinNoListKey").arg(delegate.networkService().driverLibrary()));
    case End::NoNetworkInRange:
        return fail(nothing + localizedString("cliNoneInRangeKey"));
    case End::NoneAcceptable:
        return fail(
            nothing +
            localizedString("cliNoneAcceptableKey").arg(delegate.currentSettings().autoConnectThreshold()));
    case End::AllRefused:
        return fail(nothing + localizedString("cliAllRefusedKey"));
    case End::Superseded:
        return fail(nothing + localizedString("cliSupersededKey"));
    }
    // The switch has no default label, so a compiler with enum warnings can name an End that was
    // added without a case. This line catches a value outside the list and treats it as a failure.
    return 1;
}

// Returns 1 in each case, so a handler can end with `return fail(...)`. Callers that have just
// found m_databaseError set pass an empty message, because the database's description is printed
// in its place.
int CommandLineInterface::fail(const QString &message)
{
    // The database's failure explains the command's, and is said once.
    if (m_databaseError && m_databaseErrorSaid)
        return 1;
    // Suppose a handler fails on a database error: the line is printed and this turns true, so the
    // second call at the end of run() prints nothing. If the handler failed with its own message
    // before any database error, this stays false and the database's line can still follow.
    m_databaseErrorSaid = m_databaseError.has_value();
    const QString line = m_databaseError ? m_databaseError->description() : message;
    std::fprintf(stderr, "zorvi: %s\n", line.toLocal8Bit().constData());
    return 1;
}

int CommandLineInterface::join(UITableViewExAppDelegate &delegate)
{
    // OPEN with no MAC address is the starting point; a match in the scan replaces both.
    const QString name = m_options.commandArguments.first();
    // The network as the list would show it: the first of that name in a fresh scan.
    ManualConnection::Network network{name, QString(), QStringLiteral("OPEN")};
    bool answered = true;
    const auto record = firstScanned(
        delegate, [&](const ScanRecord &candidate) { return candidate.SSID_STR == name; }, answered);
    if (record) {
        network.mac = record->mac();
        network.security = record->securityWord;
    } else {
        // Perhaps a hidden network's, which is secured when its pass phrase comes with it.
        network.nameFrom = ManualConnection::NameFrom::Typed;
        // A name not found in the scan becomes WPA2 when a phrase comes on standard input, and
        // stays OPEN otherwise.
        if (m_options.passphraseFromStandardInput)
            network.security = QStringLiteral("WPA2");
    }
    // An overdue scan also leaves `record` empty. It has to be ruled out here, before the name is
    // taken for a hidden network's and a connection is tried.
    if (!answered)
        return fail(notAnswering(delegate));
    if (m_driverFailed)
        return 1;
    // A phrase from standard input goes before a saved one. The saved one is looked up only for a
    // network that the scan found and that is not open, because the match needs its MAC address
    // and security.
    std::optional<QString> passphrase;
    if (m_options.passphraseFromStandardInput) {
        QTextStream in(stdin);
        // One line is read and its line end dropped, so a phrase piped in by a command that adds a
        // newline arrives without it.
        passphrase = in.readLine();
    } else if (record && !record->isOpen()) {
        passphrase = savedPassphrase(delegate.savedNetworks(), *record);
    }
    // This covers a scanned network as well as a typed one, since both have their security word by
    // now. Stopping here spares the driver an attempt that lacks its phrase.
    if (network.security != u"OPEN" && !passphrase) {
        return fail(localizedString("cliNoPassphraseKey").arg(PrintableText::escaped(name)));
    }
    // The attempt runs on in the event loop after connect() returns, so this object has to stay
    // alive until inProgress() is false.
    ManualConnection connection(delegate);
    // The terminal has no one to press the outcome alert's button.
    connection.connect(network, passphrase, [](int) {});
    waitUntil([&] { return !connection.inProgress(); });
    return connection.online() ? 0 : 1;
}

int CommandLineInterface::ignore(UITableViewExAppDelegate &delegate)
{
    // The network has to be in range: its name and security are stored with the address, and the
    // scan is where they come from.
    const QString &mac = m_options.commandArguments.first();
    bool answered = true;
    const auto network = firstScanned(
        delegate,
        [&](const ScanRecord &candidate) { return candidate.mac().compare(mac, Qt::CaseInsensitive) == 0; },
        answered);
    if (!answered)
        return fail(notAnswering(delegate));
    if (m_driverFailed)
        return 1;
    if (network) {
        // What is stored is the address as the scan spells it, not as it was typed; the comparison
        // above ignored upper and lower case.
        delegate.savedNetworks().ignore(network->mac(), network->displayName(), network->securityWord,
                                        StoredDate::text(delegate.platform().runLoop.now()));
        return 0;
    }
    return fail(localizedString("cliNothingIgnoredKey").arg(PrintableText::escaped(mac)));
}

void CommandLineInterface::startScan(UITableViewExAppDelegate &delegate)
{
    // Returns at once; withFreshScan() later waits for m_scanOver and picks up the result. Both
    // callbacks write members, so this object has to outlive the operation. A command that uses
    // withFreshScan() must have been given its scan in run(), or the wait would not end.
    delegate.networkService().run<Scanned>(
        [](WirelessDriver &driver, const std::atomic<bool> &) { return driver.scanWithCurrentNetwork(); },
        [this](Scanned scanned) {
            // The result is stored before the flag is raised. When the scan is overdue only the
            // flag changes, so an empty m_scanned with m_scanOver set means no answer in time.
            m_scanned = std::move(scanned);
            m_scanOver = true;
        },
        [this] { m_scanOver = true; });
}

// What the scan and channels commands print from. An empty `current` means the driver cannot tell
// what the device is joined to; a `current` without a network means it is joined to none.
struct CommandLineInterface::ListedScan
{
    QList<UITableViewExAppDelegate::ListedNetwork> listed;
    std::optional<WirelessDriver::CurrentNetwork> current;
};

int CommandLineInterface::withFreshScan(UITableViewExAppDelegate &delegate,
                                        const std::function<int(const ListedScan &)> &print)
{
    // The shared gate of the scan and channels commands. It rules out, one after another, the
    // cases in which an empty or unmarked list would mislead, and calls `print` only with a list
    // that can be shown as it is.
    waitUntil([this] { return m_scanOver; });
    const std::optional<Scanned> &answered = m_scanned;
    struct Listed
    {
        // The number of networks before the list's own filtering, and nothing when the driver gave
        // no list. It lets the messages below tell an empty air from a list that leaves everything
        // out.
        std::optional<qsizetype> inRange;
        ListedScan scan;
    };
    std::optional<Listed> scanned;
    if (answered)
        scanned = Listed{
            answered->scan ? std::optional(answered->scan->size()) : std::nullopt,
            {UITableViewExAppDelegate::listedNetworksOf(delegate.listPlan(answered->scan), answered->scan),
             answered->current}};
    // An empty table would pass for no networks in range, a table without marks for none known.
    if (!scanned)
        return fail(notAnswering(delegate));
    if (m_driverFailed)
        return 1;
    // run() has already turned back on earlier database errors, so one found here arose while the
    // list was drawn up.
    if (m_databaseError)
        return fail(QString());
    if (!scanned->inRange)
        return fail(localizedString("cliNoListKey").arg(delegate.networkService().driverLibrary()));
    // With JSON the empty list goes on to `print` and comes out as an empty array, which a program
    // can read where it could not read a sentence.
    if (scanned->scan.listed.isEmpty() && !m_options.json) {
        // With nothing listed, 0 in range gives the message for no networks, 1 the singular one,
        // and 3 the plural one with the 3 filled in.
        const qsizetype inRange = *scanned->inRange;
        if (inRange == 0)
            m_out << localizedString("cliNoNetworksInRangeKey") << '\n';
        else
            m_out << (inRange == 1 ? localizedString("cliNothingListedOneKey")
                                   : localizedString("cliNothingListedManyKey").arg(inRange))
                  << '\n';
        return 0;
    }
    return print(scanned->scan);
}

int CommandLineInterface::printScan(UITableViewExAppDelegate &delegate)
{
    return withFreshScan(delegate, [this](const ListedScan &scanned) { return printListedScan(scanned); });
}

int CommandLineInterface::printListedScan(const ListedScan &scanned)
{
    // Null where the driver cannot tell which network the device is joined to.
    const auto connected = [&](const ScanRecord *record) -> QJsonValue {
        if (!scanned.current)
            return QJsonValue::Null;
        // Joined to no network gives false, which differs from the null above.
        const std::optional<ScanRecord> &joined = scanned.current->network;
        return joined && joined->mac() == record->mac();
    };
    if (m_options.json) {
        // The list's fields, then the driver's own keys as it gave them, then what the list marks;
        // a name said twice is said once, by the last of them.
        static constexpr std::array<QStringView, 4> marks{u"security", u"security_name", u"known",
                                                          u"connected"};
        const auto isMark = [](QStringView name) {
            return std::find(marks.begin(), marks.end(), name) != marks.end();
        };
        return writeJson([&](JsonStream &json) {
            json.beginArray();
            // The driver's own keys, read once for each record.
            QVarLengthArray<std::pair<QString, QJsonValue>, 16> driverKeys;
            for (const auto &[record, network] : scanned.listed) {
                json.beginObject();
                const std::array<SingleNetwork::Field, 9> fields = network.fields();
                // One flag for each of the nine fields, so this size has to change together with
                // the array's above. A set flag means that the driver has a key of the same name,
                // whose value is written instead.
                std::array<bool, 9> givenByDriver{};
                // Emptied for each network, or the keys of the one before would be written again.
                driverKeys.clear();
                for (auto key = record->dictionary.constBegin(); key != record->dictionary.constEnd();
                     ++key) {
                    QString name = key.key();
                    if (isMark(name))
                        continue;
                    // The `||` keeps a match that an earlier key has already made. The name is
                    // compared before it is moved into driverKeys below.
                    for (std::size_t field = 0; field < fields.size(); ++field)
                        givenByDriver[field] = givenByDriver[field] || fields[field].first == name;
                    driverKeys.append({std::move(name), key.value()});
                }
                // Names stay unique within an object this way. If the driver gives a key named
                // like the first field, that field is skipped here and the driver's value follows
                // in the next loop. A driver's key named `known` was dropped above, so the list's
                // own mark stands.
                for (std::size_t field = 0; field < fields.size(); ++field) {
                    if (!givenByDriver[field]) {
                        json.key(fields[field].first);
                        // The type held by the field selects the overload of value(), so numbers
                        // stay numbers and texts stay texts.
                        std::visit([&json](auto value) { json.value(value); }, fields[field].second);
                    }
                }
                for (const auto &[name, value] : driverKeys) {
                    json.key(name);
                    json.value(value);
                }
                json.key(u"security");
                json.value(record->securityWord);
                // What the network is: WPA3, WPA2/WPA3, WPA2 Enterprise, OWE... where the driver tells.
                json.key(u"security_name");
                json.value(record->securityName);
                json.key(u"known");
                json.value(network.isKnown());
                json.key(u"connected");
                json.value(connected(record));
                json.endObject();
            }
            json.endArray();
        });
    }
    QList<QStringList> rows{{localizedString("cliNameColumnKey"), QStringLiteral("MAC"),
                             localizedString("cliChannelColumnKey"), localizedString("cliSecurityColumnKey"),
                             localizedString("cliSignalColumnKey"), localizedString("cliKindColumnKey")}};
    for (const auto &[record, network] : scanned.listed) {
        QStringList kind;
        // Null turns into false here, so the table shows no mark when the driver cannot tell. Only
        // the JSON keeps the two cases apart.
        if (connected(record).toBool())
            kind << localizedString("cliConnectedKindKey");
        if (network.isKnown())
            kind << localizedString("cliKnownKindKey");
        if (network.isAdHoc())
            kind << localizedString("cliAdHocKindKey");
        // Names come off the air and may hold control characters, so they are escaped before they
        // reach a terminal. This happens before alignedTable() measures them, so the columns fit
        // what is really printed.
        rows.append({PrintableText::strictlyEscaped(network.SSID_STR()),
                     PrintableText::strictlyEscaped(network.BSSID()), QString::number(network.CHANNEL()),
                     SingleNetwork::shownSecurity(network.securityName()),
                     QStringLiteral("%1 dBm").arg(network.RSSI()),
                     kind.isEmpty() ? QStringLiteral("-") : kind.join(u", ")});
    }
    m_out << alignedTable(rows);
    return 0;
}

int CommandLineInterface::printChannels(UITableViewExAppDelegate &delegate)
{
    return withFreshScan(delegate, [this](const ListedScan &scanned) {
        // Only listed networks are counted, so the figures agree with what the scan command shows
        // rather than with all that is in range.
        QList<ChannelSummary::Network> networks;
        for (const auto &[record, network] : scanned.listed)
            networks.append({network.SSID_STR(), network.BSSID(), network.RSSI(), network.span()});
        const QList<ChannelSummary> channels = ChannelSummary::of(networks);
        // An empty list reaches this point only with JSON, since withFreshScan() answers it with a
        // sentence otherwise. The array is then written with nothing in it.
        if (m_options.json)
            return writeJson([&](JsonStream &json) {
                json.beginArray();
                for (const ChannelSummary &channel : channels) {
                    json.beginObject();
                    json.key(u"band");
                    json.value(ChannelSpan::bandName(channel.band));
                    json.key(u"channel");
                    json.value(channel.channel);
                    json.key(u"networks");
                    json.value(channel.count);
                    json.key(u"strongest");
                    json.beginObject();
                    json.key(u"ssid");
                    json.value(channel.strongest.name);
                    json.key(u"mac");
                    json.value(channel.strongest.mac);
                    json.key(u"rssi");
                    json.value(channel.strongest.rssi);
                    json.endObject();
                    json.endObject();
                }
                json.endArray();
            });
        QList<QStringList> rows{{localizedString("cliBandColumnKey"), localizedString("cliChannelColumnKey"),
                                 localizedString("cliNetworksColumnKey"),
                                 localizedString("cliStrongestColumnKey"),
                                 localizedString("cliSignalColumnKey")}};
        for (const ChannelSummary &channel : channels)
            rows.append({ChannelSpan::bandName(channel.band), QString::number(channel.channel),
                         QString::number(channel.count),
                         PrintableText::strictlyEscaped(channel.strongest.name),
                         QStringLiteral("%1 dBm").arg(channel.strongest.rssi)});
        m_out << alignedTable(rows);
        return 0;
    });
}

int CommandLineInterface::printStatus(UITableViewExAppDelegate &delegate)
{
    using Association = std::optional<WirelessDriver::CurrentNetwork>;
    // Three levels of nothing come out of this: no answer in time, an answer that the driver
    // cannot tell, and an answer without a network because none is joined. The first two fail the
    // command; the third is a proper status and is printed.
    const auto current = awaited<Association>([&](auto answer, auto overdue) {
        delegate.networkService().run<Association>(
            [](WirelessDriver &driver, const std::atomic<bool> &) { return driver.currentNetwork(); }, answer,
            overdue);
    });
    if (!current)
        return fail(notAnswering(delegate));
    if (m_driverFailed)
        return 1;
    if (!*current)
        return fail(localizedString("cliCannotTellKey").arg(delegate.networkService().driverLibrary()));
    // The internet may answer over another link while no wireless network is joined.
    std::optional<bool> online;
    // The answer comes through a callback that writes a local, so the function has to wait below
    // before it goes on. The optional separates no answer yet from the answer false.
    delegate.ConnectionReachability([&](bool reachable) { online = reachable; });
    waitUntil([&] { return online.has_value(); });
    const std::optional<ScanRecord> &network = (*current)->network;
    if (m_options.json) {
        const QJsonValue none(QJsonValue::Null);
        // Without a joined network both texts are null. A joined network whose name is not known
        // gives an empty string instead, so a reader can tell the two apart. jsonSafe() is applied
        // because this goes through QJsonDocument rather than writeJson().
        m_out << QJsonDocument(jsonSafe(QJsonObject{
                                   {QStringLiteral("ssid"),
                                    network ? QJsonValue(network->SSID_STR.value_or(QString())) : none},
                                   {QStringLiteral("mac"), network ? QJsonValue(network->mac()) : none},
                                   {QStringLiteral("internet"), *online}}))
                     .toJson();
        return 0;
    }
    const QString nothing = QStringLiteral("-");
    m_out << alignedTable(
        {{localizedString("cliNameColumnKey"),
          network ? PrintableText::strictlyEscaped(network->SSID_STR.value_or(QString())) : nothing},
         {QStringLiteral("MAC"), network ? PrintableText::strictlyEscaped(network->mac()) : nothing},
         {localizedString("cliInternetColumnKey"),
          *online ? localizedString("cliYesKey") : localizedString("cliNoKey")}});
    return 0;
}

int CommandLineInterface::printDrivers()
{
    QString error;
    const std::optional<DriverChoice::Choice> choice =
        DriverChoice::choose(m_options.driver, DriverChoice::defaultPluginDirectories(), error);
    // A named driver is not chosen among the services, but they are still worth a look.
    const QList<DriverChoice::Tried> tried =
        choice && !choice->tried.isEmpty() ? choice->tried : DriverChoice::askAll();
    // The plugin's name is padded to 16 characters and the verdict to 10. leftJustified() does not
    // cut, so a longer text pushes the rest of its line to the right.
    for (const DriverChoice::Tried &service : tried)
        m_out << service.plugin.leftJustified(16)
              << (service.answer.usable ? localizedString("cliServiceAnswersKey")
                                        : localizedString("cliServiceSilentKey"))
                     .leftJustified(10)
              << service.answer.line << '\n';
    // Tested after the services are listed, so that their answers are on the screen when the
    // choice itself failed.
    if (!choice) {
        std::fprintf(stderr, "zorvi: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    m_out << localizedString("cliInUseKey") << choice->reason << '\n';
    return 0;
}

int CommandLineInterface::printSettings(UITableViewExAppDelegate &delegate)
{
    const SetupData settings = delegate.currentSettings();
    if (m_options.json) {
        QJsonObject object;
        // QJsonObject keeps its keys sorted, so the JSON does not follow the order of the columns
        // as the table below does.
        for (const SetupTabColumn &column : SetupTabColumn::all())
            object.insert(column.name(), column.valueIn(settings));
        m_out << QJsonDocument(object).toJson();
        return 0;
    }
    QList<QStringList> rows;
    // The shortest form prints as many digits as it takes to read the same double back, so 0.1
    // stays 0.1 and a printed figure can be given to `settings set` unchanged.
    for (const SetupTabColumn &column : SetupTabColumn::all())
        rows.append(
            {column.name(), QString::number(column.valueIn(settings), 'g', QLocale::FloatingPointShortest)});
    m_out << alignedTable(rows);
    return 0;
}

namespace {

void writeListed(QTextStream &out, const QList<ListedNetworkEntry> &entries)
{
    // The stored texts are escaped, the security word too, before the table measures and prints
    // them.
    QList<QStringList> rows{{localizedString("cliNameColumnKey"), QStringLiteral("MAC"),
                             localizedString("cliSecurityColumnKey")}};
    for (const ListedNetworkEntry &entry : entries)
        rows.append({PrintableText::strictlyEscaped(entry.ssid), PrintableText::strictlyEscaped(entry.mac),
                     PrintableText::strictlyEscaped(entry.security)});
    out << alignedTable(rows);
}

} // namespace

int CommandLineInterface::printKnown(UITableViewExAppDelegate &delegate)
{
    return printListed(delegate.savedNetworks().knownListing(), "cliNoKnownNetworksKey");
}

int CommandLineInterface::printIgnored(UITableViewExAppDelegate &delegate)
{
    return printListed(delegate.getIgnoreNetworksListFromDB(), "cliNoIgnoredNetworksKey");
}

// The entries are read from the database while the caller builds this argument, so an error in
// reading them is already recorded when the first test runs.
int CommandLineInterface::printListed(const QList<ListedNetworkEntry> &entries, const char *emptyKey)
{
    // An empty list would pass for nothing stored.
    if (m_databaseError)
        return fail(QString());
    // A header alone reads as output cut short.
    if (entries.isEmpty() && !m_options.json)
        m_out << localizedString(emptyKey) << '\n';
    else if (m_options.json)
        return writeJson([&](JsonStream &json) {
            // An empty list with JSON comes here too and gives an empty array.
            json.beginArray();
            for (const ListedNetworkEntry &entry : entries) {
                json.beginObject();
                json.key(u"ssid");
                json.value(entry.ssid);
                json.key(u"mac");
                json.value(entry.mac);
                json.key(u"security");
                json.value(entry.security);
                json.endObject();
            }
            json.endArray();
        });
    else
        writeListed(m_out, entries);
    return 0;
}

int CommandLineInterface::writeJson(const std::function<void(JsonStream &)> &write)
{
    // What the text stream holds goes first, in its order.
    m_out.flush();
    // This writes to stdout directly, past the buffer of m_out, so nothing should go through m_out
    // until write() is done, or the order could change.
    JsonStream json(stdout);
    write(json);
    // Output that could not be written, on a full disk for example, ends in status 1, so a script
    // does not take a cut-off document for a whole one.
    if (!json.flush())
        return fail(localizedString("cliCannotWriteKey").arg(QString::fromLocal8Bit(std::strerror(errno))));
    return 0;
}

int CommandLineInterface::setSetting(UITableViewExAppDelegate &delegate)
{
    const QString &name = m_options.commandArguments[0];
    // A null pointer means that no setting has this name. The name typed is escaped before it is
    // shown again.
    const SetupTabColumn *column = SetupTabColumn::named(name);
    if (!column)
        return fail(localizedString("cliNoSuchSettingKey").arg(PrintableText::escaped(name)));
    bool isNumber = false;
    const double value = m_options.commandArguments[1].toDouble(&isNumber);
    if (!isNumber || !column->accepts(value)) {
        // Switches have a text of their own. The other two texts have places for the minimum and
        // the maximum, filled in that order; a kind that is neither switch nor slider is described
        // as taking whole numbers.
        const QString allowed =
            column->kind() == SetupTabColumn::Kind::Switch
                ? localizedString("cliSwitchValuesKey")
                : localizedString(column->kind() == SetupTabColumn::Kind::Slider ? "cliNumberRangeKey"
                                                                                 : "cliWholeNumberRangeKey")
                      .arg(column->minimum())
                      .arg(column->maximum());
        return fail(localizedString("cliSettingTakesKey").arg(column->name(), allowed));
    }
    // As typed: the setup tab's slider holds single precision, a person typing a figure means it.
    column->write(delegate, value);
    // A write that failed is not seen here. It reaches m_databaseError through the receiver set in
    // run(), which then turns this 0 into 1.
    return 0;
}

int CommandLineInterface::deleteKnown(UITableViewExAppDelegate &delegate)
{
    // Both `forget` and `known delete` arrive here. The pair of member functions decides which
    // list is searched and changed, and the two must belong to the same list.
    return deleteListed(delegate, &SavedNetworks::knownMacsMatching, &SavedNetworks::forgetKnown,
                        "cliNoKnownMacKey");
}

int CommandLineInterface::deleteIgnored(UITableViewExAppDelegate &delegate)
{
    return deleteListed(delegate, &SavedNetworks::ignoredMacsMatching, &SavedNetworks::removeIgnored,
                        "cliNoIgnoredMacKey");
}

int CommandLineInterface::deleteListed(UITableViewExAppDelegate &delegate,
                                       QStringList (SavedNetworks::*matching)(const QString &),
                                       void (SavedNetworks::*remove)(const QString &), const char *noMatchKey)
{
    const QString &mac = m_options.commandArguments[0];
    SavedNetworks saved = delegate.savedNetworks();
    // The address typed is turned into the stored spellings that match it, and removal works on
    // those. One typed address can therefore remove several entries.
    const QStringList stored = (saved.*matching)(mac);
    // A typing slip should not pass for a delete.
    if (stored.isEmpty())
        return fail(localizedString(noMatchKey).arg(PrintableText::escaped(mac)));
    for (const QString &text : stored)
        (saved.*remove)(text);
    return 0;
}

int CommandLineInterface::share(UITableViewExAppDelegate &delegate)
{
    const QString &mac = m_options.commandArguments[0];
    SavedNetworks saved = delegate.savedNetworks();
    // Stays empty while no entry was looked at, which later separates an unknown address from one
    // that cannot be shared.
    std::optional<NetworkShare::Refusal> refusal;
    // The network refused, as the messages name it.
    QString refused;
    std::optional<NetworkShare> shared;
    // The first entry that can be shared wins. If the first one under this address lacks its
    // phrase and the second is complete, the second is shared and the refusal is forgotten.
    for (const QString &stored : saved.knownMacsMatching(mac)) {
        for (const KnownNetworkEntry &entry : saved.knownEntriesOf(stored)) {
            auto share = NetworkShare::of(entry, saved.passphraseOf(entry), delegate.platform().qrEncoder);
            if (auto *network = std::get_if<NetworkShare>(&share)) {
                shared = std::move(*network);
                // This leaves only the inner loop; the test after it ends the outer one.
                break;
            }
            // A later refusal replaces an earlier one, so the message names the last entry tried.
            refusal = std::get<NetworkShare::Refusal>(share);
            refused = QStringLiteral("%1 (%2)").arg(PrintableText::escaped(entry.ssid),
                                                    PrintableText::escaped(entry.mac));
        }
        if (shared)
            break;
    }
    // Tested before the result is read, because a failed reading would otherwise look like an
    // unknown address or a missing phrase.
    if (m_databaseError)
        return fail(QString());
    if (!shared && !refusal)
        return fail(localizedString("cliShareUnknownMacKey").arg(PrintableText::escaped(mac)));
    if (!shared) {
        using Refusal = NetworkShare::Refusal;
        // A reason other than the first two gets the text for too long, so a new kind of Refusal
        // needs its own branch here.
        const char *key = *refusal == Refusal::NoPassphrase  ? "cliShareNoPassphraseKey"
                          : *refusal == Refusal::NotSharable ? "cliShareEnterpriseKey"
                                                             : "cliShareTooLongKey";
        return fail(localizedString(key).arg(refused));
    }
    // With a picture file the command ends here, so the pass phrase is not printed on the terminal
    // as well.
    if (!m_options.pngFile.isEmpty())
        return writePicture(*shared);
    // Colours are used only when standard output is a terminal, so a file or a pipe gets no colour
    // codes. An empty phrase is shown as the text for an open network.
    m_out << QrBlockText::text(shared->code, isatty(STDOUT_FILENO) ? QrBlockText::Colours::Terminal
                                                                   : QrBlockText::Colours::None)
          << alignedTable({{localizedString("cliNameColumnKey"), PrintableText::typable(shared->ssid)},
                           {localizedString("cliPassphraseColumnKey"),
                            shared->passphrase.isEmpty() ? localizedString("cliOpenNetworkKey")
                                                         : PrintableText::typable(shared->passphrase)}});
    return 0;
}

int CommandLineInterface::writePicture(const NetworkShare &shared)
{
    // Ten pixels a module: sharp on paper and on a screen alike, and still a small file.
    constexpr int modulePixels = 10;
    const QString &path = m_options.pngFile;
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure on the
    // way leaves an existing file as it was. The steps below run in order and stop at the first
    // that fails: the permissions are narrowed before the picture is written, and commit() comes
    // last.
    QSaveFile file(path);
    QString error;
    // The picture holds the pass phrase, so only its owner reads it, however the file was before.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         m_writePicture(shared.code, modulePixels, file, error) && file.commit();
    // The picture writer gives its reason in `error`. When that is empty, as when opening or
    // committing failed, the file's own reason is shown.
    if (!written)
        return fail(localizedString("cliCannotWriteFileKey")
                        .arg(PrintableText::escaped(path), error.isEmpty() ? file.errorString() : error));
    return 0;
}
