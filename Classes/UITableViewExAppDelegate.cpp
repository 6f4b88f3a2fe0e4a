/*
 * Connects the window to the wireless driver, the saved networks and the internet check. Driver
 * work is handed to the network service as jobs, and their answers come back to lambdas here that
 * update the connection state. A scan is kept in m_latestScan, then filtered by the ignored
 * networks and the display settings, ranked, and built into rows. Automatic joining is a chain of
 * reachability check, scan for candidates, join attempts, wait for the internet and outcome, and
 * endAutoJoin closes it at whichever step it stops. Settings come from the database at launch;
 * until they are loaded, currentSettings hands out defaults.
 */
#include "Classes/UITableViewExAppDelegate.h"

#include "Core/BuildSettings.h"
#include "Core/ConnectionAlerts.h"
#include "Core/DatabaseRepair.h"
#include "Core/PrintableText.h"
#include "Platform/ApplicationExit.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/RunLoop.h"
#include "Platform/SoundPlayer.h"
#include "Platform/SystemLog.h"
#include "Platform/UrlOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <vector>

namespace {
const QString databaseFileName = QStringLiteral("zorvi2010.sqlite");
const QString seedDatabaseResource = QStringLiteral(":/zorvi2010.sqlite");
} // namespace

UITableViewExAppDelegate::UITableViewExAppDelegate(const PlatformServices &platform)
    : m_platform(platform),
      m_networkService({platform.driverLibrary, platform.driverHostProgram, platform.driverLimit})
{
}

UITableViewExAppDelegate::~UITableViewExAppDelegate() = default;

// Launch order matters: the database is checked first, the settings are read from it next, and
// only then do the scan and the automatic join use them. `scanned` may be empty.
void UITableViewExAppDelegate::applicationDidFinishLaunching(std::function<void()> scanned)
{
    // The check has to come before getSetupDataFromDB, which copies the seed in when the file is
    // missing and then reads the settings from it.
    if (const std::optional<DatabaseRepair::MovedAside> movedAside = checkDatabase()) {
        // Told once the window is up, over it.
        m_platform.runLoop.after(0.0, m_lifetime.guard([this, text = movedAside->description()] {
            AlertRequest request;
            request.title = localizedString("databaseTitleKey");
            request.message = text;
            request.buttons = {localizedString("OkButtonKey")};
            m_platform.alerts.show(request, [](int) {});
        }));
    }
    getSetupDataFromDB();
    setConnectionStatus(QStringLiteral("NO"));
    // The window shows the list it has until the driver answers.
    m_startUpScanPending = true;
    // Serves both the answer and the overdue report of the scan. An overdue driver counts as an
    // empty list, so the pending flag is cleared and `scanned` runs in that case too.
    const auto arrived = [this, scanned](QList<SingleNetwork> networks) {
        m_startUpScanPending = false;
        setZorviList(std::move(networks));
        if (scanned)
            scanned();
    };
    scanNetwork(m_lifetime.guard(arrived), m_lifetime.guard([arrived] { arrived({}); }));
    markCurrentNetwork();
    m_platform.runLoop.after(1.0, m_lifetime.guard([this] { AutoConnectNetwork(); }));
}

// Brings the recorded connection into line with what the driver reports. There are three cases:
// the driver cannot tell (no `current`), it reports no network (`current` without `network`), or
// it names the joined one.
void UITableViewExAppDelegate::markCurrentNetwork()
{
    struct Association
    {
        std::optional<WirelessDriver::CurrentNetwork> current;
        bool canDisconnect = false;
    };
    // Both facts are read in one job, so they describe the driver at the same turn and the members
    // are changed only in the answer.
    m_networkService.run<Association>(
        [](WirelessDriver &driver, const std::atomic<bool> &) {
            return Association{driver.currentNetwork(), driver.canDisconnect()};
        },
        m_lifetime.guard([this](const Association &association) {
            m_canDisconnect = association.canDisconnect;
            // A driver that cannot tell leaves the state as it is.
            if (!association.current)
                return;
            if (!association.current->network) {
                // Without a recorded MAC address there is nothing to clear, and the name and
                // status are left untouched.
                if (m_connectionState.mac()) {
                    setConnectedSSID(QString());
                    setConnectionStatus(QStringLiteral("NO"));
                }
                return;
            }
            const ScanRecord &network = *association.current->network;
            // The same access point is already recorded, so its status stands and no second
            // reachability check is started.
            if (m_connectionState.isJoined(network.mac()))
                return;
            // The name is recorded at once, empty for a hidden network, while the status waits for
            // the check. The MAC address is what later tells whether this network is still the
            // joined one.
            setConnectedSSID(network.SSID_STR.value_or(QString()), network.mac());
            ConnectionReachability(m_lifetime.guard([this, mac = network.mac()](bool reachable) {
                // A join made meanwhile has said its own.
                if (m_connectionState.isJoined(mac))
                    setConnectionStatus(reachable ? QStringLiteral("YES") : QStringLiteral("NO"));
            }));
        }));
}

QString UITableViewExAppDelegate::getDBPath() const
{
    return QDir(m_platform.documentsDirectory).filePath(databaseFileName);
}

// Makes a new DatabaseFile on each call, all of them reporting errors to the same place. A
// receiver gets each error, repeated or not; only the log leaves out an error equal to the one
// just before. Errors A, A, B, A are logged as A, B, A.
DatabaseFile UITableViewExAppDelegate::databaseFile()
{
    return DatabaseFile(getDBPath(), [this](const DatabaseError &error) {
        // Every operation at start-up meets a file that cannot be opened: the log says it once.
        const bool repeated = m_lastDatabaseError == error;
        // Remembered even when a receiver takes the error, so the same error coming next is not
        // logged if the receiver has been removed meanwhile.
        m_lastDatabaseError = error;
        if (m_databaseErrorReceiver)
            m_databaseErrorReceiver(error);
        else if (!repeated)
            SystemLog::write(error.description());
    });
}

void UITableViewExAppDelegate::setDatabaseErrorReceiver(DatabaseFile::ErrorReceiver receiver)
{
    m_databaseErrorReceiver = std::move(receiver);
}

void UITableViewExAppDelegate::copyDatabaseIfNeeded()
{
    DatabaseRepair(databaseFile(), seedDatabaseResource).seedIfMissing();
}

std::optional<DatabaseRepair::MovedAside> UITableViewExAppDelegate::checkDatabase()
{
    return DatabaseRepair(databaseFile(), seedDatabaseResource).check(m_platform.runLoop.now());
}

QList<KnownNetworkEntry> UITableViewExAppDelegate::getKnownNetworksListFromDB()
{
    return savedNetworks().knownEntries();
}

QList<ListedNetworkEntry> UITableViewExAppDelegate::getIgnoreNetworksListFromDB()
{
    return savedNetworks().ignoredEntries();
}

void UITableViewExAppDelegate::addToKnownList(const QString &mac, const QString &ssid,
                                              const QString &security, const std::optional<QString> &password)
{
    savedNetworks().replaceKnown(mac, ssid, security, password, std::nullopt);
}

void UITableViewExAppDelegate::getSetupDataFromDB()
{
    // The seed is put in place before the read, so that a first start finds settings to load.
    copyDatabaseIfNeeded();
    setSetupTabData(SetupData::getInitialDataToDisplay(databaseFile()));
}

namespace {

// A network that takes a known one's MAC address under another name or security may be set up
// to catch its pass phrase: it is never joined automatically, open or not.
bool isImpostor(const KnownNetworkIndex &known, const ScanRecord &network)
{
    // impersonatedBy does the comparison; a null entry means that this scan record may still be
    // considered for an automatic join.
    const KnownNetworkEntry *entry = known.impersonatedBy(network);
    if (!entry)
        return false;
    SystemLog::write(
        QStringLiteral("Warning: not joining \"%1\" (%2, %3) automatically: its MAC address is that "
                       "of the known network \"%4\" (%5)")
            .arg(PrintableText::escaped(network.displayName()), PrintableText::escaped(network.mac()),
                 network.securityWord, PrintableText::escaped(entry->ssid),
                 PrintableText::escaped(entry->security)));
    return true;
}

// Kept by the display settings, each of which counts only when it is 1.
bool isDisplayed(const SetupData &settings, const ScanRecord &network)
{
    // Ad hoc is tested first, so an open ad hoc network depends on display_ad_hoc alone: with that
    // at 0 and display_open_network at 1 it stays hidden.
    if (network.isAdHoc())
        return settings.display_ad_hoc() == 1;
    return network.isOpen() ? settings.display_open_network() == 1 : settings.display_secure_network() == 1;
}

} // namespace

// Gathers what the list needs besides the scan. Only rows for the scanned MAC addresses are looked
// up, so the cost follows the scan and not the number of saved networks. Without a scan the
// lookups get an empty list.
UITableViewExAppDelegate::ListPlan
UITableViewExAppDelegate::listPlan(const std::optional<QList<ScanRecord>> &scan)
{
    QStringList macs;
    if (scan) {
        macs.reserve(scan->size());
        for (const ScanRecord &record : *scan)
            macs.append(record.mac());
    }
    SavedNetworks saved = savedNetworks();
    return {KnownNetworkIndex(saved.knownEntriesAmong(macs)), saved.ignoredMacsAmong(macs),
            currentSettings()};
}

// Starts a scan and answers with the rows ready to show. `answer` is called unchecked and must be
// callable, while `overdue` may be empty.
void UITableViewExAppDelegate::scanNetwork(ScanAnswer answer, std::function<void()> overdue)
{
    // The saved rows are looked up for the networks the scan found, once it is in.
    m_networkService.scan(
        m_lifetime.guard([this, answer = std::move(answer)](std::optional<QList<ScanRecord>> scan) {
            // Stored before the rows are built, since they are made from this member. A scan that
            // gave no list replaces the earlier one, and the answer is then an empty list.
            m_latestScan = std::move(scan);
            answer(networksOf(m_latestScan));
        }),
        m_lifetime.guard([this, overdue = std::move(overdue)] {
            reportOverdueDriver();
            if (overdue)
                overdue();
        }));
}

QList<SingleNetwork> UITableViewExAppDelegate::networksOf(const std::optional<QList<ScanRecord>> &scan)
{
    return networksOf(listPlan(scan), scan);
}

QList<SingleNetwork> UITableViewExAppDelegate::networksOf(const ListPlan &plan,
                                                          const std::optional<QList<ScanRecord>> &scan)
{
    QList<SingleNetwork> result;
    // Only the built network is kept. The pointer to its scan record is dropped, so the result
    // does not depend on how long the scan lives.
    for (ListedNetwork &listed : listedNetworksOf(plan, scan))
        result.append(std::move(listed.network));
    return result;
}

// Each result carries a pointer into `scan`, valid only as long as that list is neither changed
// nor destroyed.
QList<UITableViewExAppDelegate::ListedNetwork>
UITableViewExAppDelegate::listedNetworksOf(const ListPlan &plan, const std::optional<QList<ScanRecord>> &scan)
{
    // Sorted by a small key before anything is built: a list of 100,000 is built once, in order.
    struct Place
    {
        // The rank in the list: 0 known and secured, 1 known and open, 2 unknown and open, 3
        // unknown and secured. The same number is later passed to SingleNetwork.
        int type;
        int RSSI;
        const ScanRecord *record;
    };
    std::vector<Place> places;
    if (scan) {
        places.reserve(std::size_t(scan->size()));
        for (const ScanRecord &record : *scan) {
            // Ignored or undisplayed networks are dropped before the sort, so they cost neither a
            // place nor a built row.
            if (plan.ignoredMacs.contains(record.mac()) || !isDisplayed(plan.settings, record))
                continue;
            const bool known = plan.known.entryFor(record) != nullptr;
            places.push_back(
                {known ? (record.isOpen() ? 1 : 0) : (record.isOpen() ? 2 : 3), record.RSSI, &record});
        }
    }
    // By kind, then strongest first; records equal in both keep the driver's order.
    std::stable_sort(places.begin(), places.end(), [](const Place &a, const Place &b) {
        // A lower type comes first, then the RSSI nearer to zero. Places (3, -40), (0, -70) and
        // (0, -50) end up as (0, -50), (0, -70), (3, -40): the unknown secured network is last
        // although it is the strongest.
        return a.type != b.type ? a.type < b.type : a.RSSI > b.RSSI;
    });
    QList<ListedNetwork> result;
    result.reserve(qsizetype(places.size()));
    for (const Place &place : places) {
        const ScanRecord &record = *place.record;
        result.append({&record, SingleNetwork(record.displayName(), record.BSSID, record.securityWord,
                                              record.securityName, record.RSSI, record.CHANNEL,
                                              record.AP_MODE, record.NOISE, place.type, record.span)});
        // Tested first so that the text of each row is not put together when nobody is tracing.
        if (SystemLog::isTracing())
            SystemLog::trace(u"known " % result.constLast().network.printable());
    }
    return result;
}

// What the worker needs to choose a network: read from the file before it goes, so that the
// database and the keychain are only used from the window's thread.
struct UITableViewExAppDelegate::AutoJoinPlan
{
    KnownNetworkIndex known;
    QSet<QString> ignoredMacs;
    SetupData settings;
};

void UITableViewExAppDelegate::AutoConnectNetwork()
{
    // A timer that fires while an attempt is still under way, automatic or by hand, waits for its
    // next turn; a busy driver does not: the join queues behind what it is doing.
    if (m_autoJoinUnderWay || m_manualJoinUnderWay)
        return;
    // Takes down what the last attempt left on screen, which may be its outcome alert, even when
    // automatic joining turns out to be switched off.
    if (m_progressAlert)
        m_progressAlert->dismiss(0);
    const SetupData settings = currentSettings();
    if (!settings.autoConnectOn()) {
        m_lastAutoJoinEnd = AutoJoinEnd::Off;
        return;
    }
    // Set before the check is started, because its answer may come later and another timer could
    // fire in between. Each way out from here on has to reach endAutoJoin, or later attempts would
    // return at the top.
    m_autoJoinUnderWay = true;
    ConnectionReachability(m_lifetime.guard([this](bool reachable) {
        if (reachable) {
            endAutoJoin(AutoJoinEnd::AlreadyOnline);
            return;
        }
        // A join by hand started meanwhile has the say.
        if (m_manualJoinUnderWay) {
            // setManualJoinUnderWay has already ended the attempt, but it has no handle on the
            // reachability check, so the answer still arrives and has to stop here. Ending again
            // records the same result.
            endAutoJoin(AutoJoinEnd::Superseded);
            return;
        }
        // Being offline, the recorded connection is cleared. autoJoinWithDriver relies on this, as
        // it goes on only while the status is NO.
        setConnectedSSID(QString());
        setConnectionStatus(QStringLiteral("NO"));
        autoJoinWithDriver();
    }));
}

// Marks the start and end of a join by hand. The end only clears the flag; the start also stops an
// automatic join, whichever stage it has reached.
void UITableViewExAppDelegate::setManualJoinUnderWay(bool underWay)
{
    m_manualJoinUnderWay = underWay;
    if (!underWay || !m_autoJoinUnderWay)
        return;
    // The person's choice wins over the automatic one: it is abandoned, alerts and all.
    if (m_autoJoinOperation)
        m_networkService.cancel(*m_autoJoinOperation);
    m_outcomeWait.reset();
    if (m_progressAlert)
        m_progressAlert->dismiss(0);
    setActivityView(std::nullopt);
    setProgressAlert(nullptr);
    endAutoJoin(AutoJoinEnd::Superseded);
}

// Splits the join into three steps: the driver scans and candidates are picked on the worker, pass
// phrases are fetched in the answer, and tryAutoJoinCandidates sends a second job to try them.
void UITableViewExAppDelegate::autoJoinWithDriver()
{
    // The settings as they are once the check has answered, as the join reads them.
    AutoJoinPlan plan;
    plan.settings = currentSettings();
    // Two reasons to stop share this test, and the next line tells them apart: switched off gives
    // Off, while a status other than NO gives Superseded.
    if (!plan.settings.autoConnectOn() || connectionStatus() != u"NO") {
        endAutoJoin(plan.settings.autoConnectOn() ? AutoJoinEnd::Superseded : AutoJoinEnd::Off);
        return;
    }
    SavedNetworks saved = savedNetworks();
    // All known networks are loaded, unlike in listPlan, because the scan that would narrow them
    // down has not been made yet.
    plan.known = KnownNetworkIndex(saved.knownEntries());
    plan.ignoredMacs = saved.ignoredMacs();

    // The worker scans and picks the candidates in the order they are to be tried; the pass
    // phrases are read here, on the window's thread, as the keychain's jobs must be; then the
    // worker tries them. Two operations, so that nothing of the keychain runs on the worker.
    struct Candidate
    {
        ScanRecord network;
        // Empty for an open network, even a known one, since it needs no pass phrase.
        std::optional<KnownNetworkEntry> knownEntry;
    };
    struct Candidates
    {
        QList<Candidate> candidates;
        // The number of networks scanned before any filtering. It separates an empty neighbourhood
        // from one where no network qualified.
        qsizetype inRange = 0;
    };
    m_autoJoinOperation = m_networkService.run<std::optional<Candidates>>(
        [plan](WirelessDriver &driver, const std::atomic<bool> &) -> std::optional<Candidates> {
            const std::optional<QList<ScanRecord>> list = driver.scan();
            if (!list)
                return std::nullopt;
            const int threshold = plan.settings.autoConnectThreshold();
            Candidates found{{}, list->size()};
            QList<Candidate> &candidates = found.candidates;
            // Known secured networks are collected first, in the driver's order and not by
            // strength. RSSI only decides whether a network qualifies: with a threshold of -70, a
            // reading of -70 passes and -71 does not.
            for (const ScanRecord &network : *list) {
                if (network.isOpen() || isImpostor(plan.known, network))
                    continue;
                // Secured networks need a known entry, because the pass phrase comes from it. One
                // that hides its name also needs a saved name, or there would be nothing to join
                // it under.
                const KnownNetworkEntry *entry = plan.known.entryFor(network);
                // A hidden network is joined under the name it was saved with.
                if (!plan.ignoredMacs.contains(network.mac()) && entry && network.RSSI >= threshold &&
                    plan.settings.display_secure_network() == 1 && !network.isAdHoc() &&
                    (network.SSID_STR || entry->hasName()))
                    candidates.append({network.SSID_STR ? network : network.named(entry->ssid), *entry});
            }
            // Open networks follow in a second pass, so they are tried only after each secured
            // candidate has failed. They need not be known.
            for (const ScanRecord &network : *list) {
                if (network.isOpen() && !plan.ignoredMacs.contains(network.mac()) &&
                    network.RSSI >= threshold && plan.settings.display_open_network() == 1 &&
                    !network.isAdHoc() && !isImpostor(plan.known, network))
                    candidates.append({network, std::nullopt});
            }
            return found;
        },
        m_lifetime.guard([this](const std::optional<Candidates> &found) {
            if (!found || found->candidates.isEmpty()) {
                // No list, an empty list and a list without candidates are recorded as three
                // different ends: a scan of five networks that are all too weak gives
                // NoneAcceptable, not NoNetworkInRange.
                endAutoJoin(!found                ? AutoJoinEnd::NoList
                            : found->inRange == 0 ? AutoJoinEnd::NoNetworkInRange
                                                  : AutoJoinEnd::NoneAcceptable);
                return;
            }
            SavedNetworks saved = savedNetworks();
            QList<std::pair<ScanRecord, std::optional<QString>>> attempts;
            // The order of the candidates is kept, as it is the order in which they are tried.
            for (const Candidate &candidate : found->candidates)
                attempts.append({candidate.network, candidate.knownEntry ? std::optional(saved.passphraseOf(
                                                                               *candidate.knownEntry))
                                                                         : std::nullopt});
            tryAutoJoinCandidates(std::move(attempts));
        }),
        m_lifetime.guard([this] {
            reportOverdueDriver();
            endAutoJoin(AutoJoinEnd::Overdue);
        }));
}

// Tries the attempts one after another in a single driver job. The handle replaces that of the
// scan job, so a join by hand cancels whichever of the two is current.
void UITableViewExAppDelegate::tryAutoJoinCandidates(
    QList<std::pair<ScanRecord, std::optional<QString>>> attempts)
{
    m_autoJoinOperation = m_networkService.run<std::optional<ScanRecord>>(
        [attempts = std::move(attempts)](WirelessDriver &driver,
                                         const std::atomic<bool> &cancelled) -> std::optional<ScanRecord> {
            // The first that joins ends the run; a refusal is not reported.
            for (const auto &[network, passphrase] : attempts) {
                // Looked at between attempts only: an associate call already begun runs to its end
                // before the cancellation takes effect.
                if (cancelled)
                    return std::nullopt;
                if (driver.associate(network, passphrase) == JoinResult::Joined)
                    return network;
            }
            return std::nullopt;
        },
        m_lifetime.guard([this](const std::optional<ScanRecord> &joined) { autoJoined(joined); }),
        m_lifetime.guard([this] {
            reportOverdueDriver();
            endAutoJoin(AutoJoinEnd::Overdue);
        }));
}

// Takes the driver's result. A join is not yet the end: the attempt stays under way until the
// internet wait reports to messageDisplay. Only an open network is saved here, since a secured
// candidate was picked from the known ones.
void UITableViewExAppDelegate::autoJoined(const std::optional<ScanRecord> &joined)
{
    if (!joined) {
        endAutoJoin(AutoJoinEnd::AllRefused);
        return;
    }
    const QString name = joined->SSID_STR.value_or(QString());
    createProgressionAlert(name + localizedString("autoConnectPopupMsgKey"), true);
    // The name and MAC address are held aside until messageDisplay, and become the recorded
    // connection only if the internet is reached.
    setConnectedSSIDtmp(name);
    m_connectedMactmp = joined->mac();
    m_outcomeWait = std::make_unique<InternetWait>(
        m_platform.runLoop, m_lifetime.guard([this](std::function<void(bool)> answer) {
            ConnectionReachability(std::move(answer));
        }),
        4.0, m_lifetime.guard([this](bool reachable) { messageDisplay(reachable); }));
    // Written at the join, before the outcome: it stays even when the check then fails.
    if (joined->isOpen())
        addToKnownList(joined->mac(), name, QStringLiteral("OPEN"), std::nullopt);
}

// Frees the way for the next attempt and records why this one ended. Alerts and the internet wait
// are not touched, so a caller that has them open clears them itself.
void UITableViewExAppDelegate::endAutoJoin(AutoJoinEnd end)
{
    m_autoJoinUnderWay = false;
    m_autoJoinOperation.reset();
    m_lastAutoJoinEnd = end;
}

// Tells the person and the log that the time limit has passed, naming the driver by file name
// without its path. The limit is counted in milliseconds and written in seconds, so 1500 appears
// as 1.5.
void UITableViewExAppDelegate::reportOverdueDriver()
{
    const QString driver = QFileInfo(m_networkService.driverLibrary()).fileName();
    AlertRequest request;
    request.title = localizedString("connectionStatusTitleMsgKey");
    request.message = localizedString("driverNotAnsweringMsgKey") + QStringLiteral(" (") + driver + u')';
    request.buttons = {localizedString("OkButtonKey")};
    SystemLog::write(
        QStringLiteral("The wireless driver %1 has not answered within %2 s")
            .arg(driver, QString::number(double(m_networkService.driverLimit().count()) / 1000.0)));
    m_platform.alerts.show(request, [](int) {});
}

// Each failure text is shown once for as long as this object lives. The text itself is the key, so
// a failure worded differently gets its own alert.
void UITableViewExAppDelegate::reportDriverFailure(const QString &failure)
{
    if (m_reportedDriverFailures.contains(failure))
        return;
    m_reportedDriverFailures.insert(failure);
    AlertRequest request;
    request.title = localizedString("connectionStatusTitleMsgKey");
    request.message = failure;
    request.buttons = {localizedString("OkButtonKey")};
    m_platform.alerts.show(request, [](int) {});
}

// Leaves the joined network by a driver job. `answer` must be callable, while `overdue` may be
// empty.
void UITableViewExAppDelegate::disconnect(std::function<void(bool left)> answer,
                                          std::function<void()> overdue)
{
    m_networkService.run<bool>(
        [](WirelessDriver &driver, const std::atomic<bool> &) { return driver.disconnect(); },
        m_lifetime.guard([this, answer = std::move(answer)](bool left) {
            // The state is cleared before the caller is told, so `answer` already sees the network
            // as left. A refusal by the driver changes nothing.
            if (left) {
                setConnectedSSID(QString());
                setConnectionStatus(QStringLiteral("NO"));
            }
            answer(left);
        }),
        m_lifetime.guard([this, overdue = std::move(overdue)] {
            reportOverdueDriver();
            if (overdue)
                overdue();
        }));
}

// Shows a progress alert and keeps it in m_progressAlert, through which later steps dismiss it.
void UITableViewExAppDelegate::createProgressionAlert(const QString &text, bool withActivity)
{
    AlertRequest request = ConnectionAlerts::progress(text);
    if (!withActivity)
        request.activityIndicator.reset();
    // Takes the indicator after the optional reset, so without activity the view is cleared as
    // well.
    setActivityView(request.activityIndicator);
    // The receiver has nothing to do: a progress alert has no buttons.
    setProgressAlert(m_platform.alerts.show(request, [](int) {}));
}

// Ends an automatic join after the internet wait: the progress alert goes, the connection is
// recorded, the outcome is shown, and after a success the chosen sound and action follow.
void UITableViewExAppDelegate::messageDisplay(bool reachable)
{
    m_outcomeWait.reset();
    if (m_progressAlert)
        m_progressAlert->dismiss(0);
    setActivityView(std::nullopt);
    setProgressAlert(nullptr);

    // Success writes the status first, failure the name first.
    if (reachable) {
        setConnectionStatus(QStringLiteral("YES"));
        setConnectedSSID(m_connectedSSIDtmp, m_connectedMactmp);
    } else {
        setConnectedSSID(QString());
        setConnectionStatus(QStringLiteral("NO"));
    }
    // The outcome alert takes the place of the progress alert in the same member, so the next
    // automatic attempt or a join by hand dismisses it.
    setProgressAlert(m_platform.alerts.show(
        ConnectionAlerts::outcome(reachable ? "connectSuccessMsgKey" : "internetAccessErrorMsgKey",
                                  "OkButtonKey"),
        [](int) {}));
    // Closed before the sound and the action, so that the attempt is already over when another
    // program is opened or this one exits.
    endAutoJoin(reachable ? AutoJoinEnd::Online : AutoJoinEnd::NotOnline);
    if (!reachable)
        return;
    const SetupData settings = currentSettings();
    playAlert(settings.auto_connect_sound());
    // Values other than 1, 2 and 3 do nothing after the connection.
    switch (settings.action_after_connection()) {
    case 1:
        m_platform.urlOpener.open(QUrl(QString::fromUtf8(BuildSettings::afterConnectionUrl)));
        break;
    case 2:
        m_platform.urlOpener.open(QUrl(QStringLiteral("mailto:")));
        break;
    case 3:
        m_platform.applicationExit.exitApplication();
        break;
    default:
        break;
    }
}

// Asks for the local Wi-Fi link and the probe host side by side and answers once both statuses are
// in, in either order. The result is true only if both are ReachableViaWiFi; a good link with any
// other host status gives false.
void UITableViewExAppDelegate::ConnectionReachability(std::function<void(bool reachable)> answer)
{
    // Each check holds its own monitors, so a later one replacing them here cannot silence it.
    m_wifiReach = m_platform.reachability.localWiFi();
    m_hostReach = m_platform.reachability.host(QUrl(QString::fromUtf8(BuildSettings::probeUrl)).host());
    struct Statuses
    {
        std::optional<ReachabilityMonitor::Status> link;
        std::optional<ReachabilityMonitor::Status> host;
    };
    // Shared by both callbacks, as they outlive this call and each fills in one half.
    auto statuses = std::make_shared<Statuses>();
    auto settle = [statuses, answer = m_lifetime.guard(std::move(answer))]() mutable {
        // The first status to arrive finds the other still empty and gives no answer; the second
        // one completes the pair.
        if (statuses->link && statuses->host)
            answer(*statuses->link == ReachabilityMonitor::ReachableViaWiFi &&
                   *statuses->host == ReachabilityMonitor::ReachableViaWiFi);
    };
    // The callback holds a copy of the shared pointer, which keeps this monitor alive after the
    // member is given a new one.
    m_wifiReach->requestStatus(
        [statuses, settle, monitor = m_wifiReach](ReachabilityMonitor::Status status) mutable {
            statuses->link = status;
            settle();
        });
    m_hostReach->requestStatus(
        [statuses, settle, monitor = m_hostReach](ReachabilityMonitor::Status status) mutable {
            statuses->host = status;
            settle();
        });
}

// Sound 3 plays alert3.wav from the first resource directory that has it, so earlier directories
// take precedence. Zero, a negative number or a file found nowhere means silence.
void UITableViewExAppDelegate::playAlert(int sound)
{
    if (sound <= 0)
        return;
    const QString fileName = QStringLiteral("alert%1.wav").arg(sound);
    for (const QString &directory : m_platform.resourceDirectories) {
        const QString path = QDir(directory).filePath(fileName);
        if (QFileInfo::exists(path)) {
            m_platform.sounds.play(path);
            return;
        }
    }
}

SavedNetworks UITableViewExAppDelegate::savedNetworks()
{
    return SavedNetworks(databaseFile(), m_platform.credentialStore);
}

// Only the first settings row counts. With no rows, or before they are loaded, a default SetupData
// is returned, so callers need not test for missing settings.
SetupData UITableViewExAppDelegate::currentSettings() const
{
    if (!m_setupTabData || m_setupTabData->isEmpty())
        return SetupData();
    return m_setupTabData->constFirst();
}
