#pragma once

#include "Classes/SetupData.h"
#include "Classes/SingleNetwork.h"
#include "Core/ConnectionState.h"
#include "Core/DatabaseFile.h"
#include "Core/DatabaseRepair.h"
#include "Core/InternetWait.h"
#include "Core/KnownNetworkEntry.h"
#include "Core/KnownNetworkIndex.h"
#include "Core/Lifetime.h"
#include "Core/ListedNetworkEntry.h"
#include "Core/NetworkService.h"
#include "Core/PlatformServices.h"
#include "Core/SavedNetworks.h"
#include "Core/ScanRecord.h"
#include "Platform/AlertPresenter.h"
#include "Platform/Reachability.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The spine of the application: its start-up, the state every screen shares, and the
// wireless and database operations that several screens use. Driver calls and the internet
// check never hold up the caller: their results come later, from the event loop.
class UITableViewExAppDelegate
{
public:
    explicit UITableViewExAppDelegate(const PlatformServices &platform);
    virtual ~UITableViewExAppDelegate();

    // The start-up steps that need no window, the database's check first; a damaged file moved
    // aside is told in an alert from the run loop. The first scan's list is in zorviList once the
    // driver has answered; `scanned` is told then.
    void applicationDidFinishLaunching(std::function<void()> scanned = {});
    void applicationWillTerminate() {}
    bool startUpScanPending() const { return m_startUpScanPending; }

    QString getDBPath() const;
    // The file, with its failures told to the receiver (the system log while there is none).
    DatabaseFile databaseFile();
    void setDatabaseErrorReceiver(DatabaseFile::ErrorReceiver receiver);
    // The latest failure of the file, for a screen that comes after it.
    const std::optional<DatabaseError> &lastDatabaseError() const { return m_lastDatabaseError; }
    // Seeds the file when it is missing or empty.
    void copyDatabaseIfNeeded();
    // The start-up check: seeds, moves a damaged file aside, puts missing settings back.
    std::optional<DatabaseRepair::MovedAside> checkDatabase();
    QList<KnownNetworkEntry> getKnownNetworksListFromDB();
    QList<ListedNetworkEntry> getIgnoreNetworksListFromDB();
    void addToKnownList(const QString &mac, const QString &ssid, const QString &security,
                        const std::optional<QString> &password);
    void getSetupDataFromDB();

    // The networks in range, known and ignored ones marked or left out, in display order; the
    // answer comes once the driver has scanned. Overdue is told instead when it never answers.
    using ScanAnswer = std::function<void(QList<SingleNetwork>)>;
    void scanNetwork(ScanAnswer answer, std::function<void()> overdue = {});
    // The same for a scan already made: the saved networks and the settings as they are now.
    QList<SingleNetwork> networksOf(const std::optional<QList<ScanRecord>> &scan);
    // What decides which networks a scan lists and how: the saved rows of the scan's own
    // networks and the settings.
    struct ListPlan
    {
        KnownNetworkIndex known;
        QSet<QString> ignoredMacs;
        SetupData settings;
    };
    ListPlan listPlan(const std::optional<QList<ScanRecord>> &scan);
    static QList<SingleNetwork> networksOf(const ListPlan &plan,
                                           const std::optional<QList<ScanRecord>> &scan);
    // The same, each beside the driver's record it was made from, which is the scan's own: the
    // list lives no longer than the scan.
    struct ListedNetwork
    {
        const ScanRecord *record;
        SingleNetwork network;
    };
    static QList<ListedNetwork> listedNetworksOf(const ListPlan &plan,
                                                 const std::optional<QList<ScanRecord>> &scan);
    // The latest scan again, after the known or ignored networks changed: no driver call.
    QList<SingleNetwork> rescreenLatestScan() { return networksOf(m_latestScan); }

    // Joins the first acceptable known secured network, else the first acceptable open one,
    // when automatic joining is on and the internet does not answer.
    void AutoConnectNetwork();
    void createProgressionAlert(const QString &text, bool withActivity);
    // The outcome of an automatic join, with the result of the check that ends its wait.
    void messageDisplay(bool reachable);
    // True when the local wireless link and the probe host both answer through a non-cellular
    // path; the answer comes from the event loop.
    void ConnectionReachability(std::function<void(bool reachable)> answer);
    void playAlert(int sound);

    // How an automatic join ended, for a caller that waits for it: the condition that stopped
    // it, or the internet check's result after a join.
    enum class AutoJoinEnd
    {
        Off,
        AlreadyOnline,
        // A join by hand took its place, or the device came online meanwhile.
        Superseded,
        NoList,
        NoNetworkInRange,
        NoneAcceptable,
        AllRefused,
        Overdue,
        Online,
        NotOnline
    };
    bool autoJoinUnderWay() const { return m_autoJoinUnderWay; }
    // A join by hand holds the automatic ones back, and abandons one under way.
    void setManualJoinUnderWay(bool underWay);
    std::optional<AutoJoinEnd> lastAutoJoinEnd() const { return m_lastAutoJoinEnd; }

    // Leaves the joined network, where the driver can; the state follows its answer.
    bool canDisconnect() const { return m_canDisconnect; }
    void disconnect(std::function<void(bool left)> answer, std::function<void()> overdue = {});

    // The known and ignored networks with their pass phrases, for the operations built on them.
    SavedNetworks savedNetworks();

    const QList<SingleNetwork> &zorviList() const { return m_zorviList; }
    void setZorviList(QList<SingleNetwork> zorviList) { m_zorviList = std::move(zorviList); }

    const std::optional<QList<SetupData>> &setupTabData() const { return m_setupTabData; }
    void setSetupTabData(std::optional<QList<SetupData>> setupTabData)
    {
        m_setupTabData = std::move(setupTabData);
    }
    // The first settings record; all zero when there is none.
    SetupData currentSettings() const;

    const QString &connectionStatus() const { return m_connectionState.status(); }
    // Virtual so that a test can see the order in which the connection state is written.
    virtual void setConnectionStatus(const QString &connectionStatus)
    {
        m_connectionState.setStatus(connectionStatus);
    }
    // Absent until a join first sets it.
    const std::optional<QString> &connectedSSID() const { return m_connectionState.name(); }
    // The access point joined goes with the name: a name alone marks no access point.
    virtual void setConnectedSSID(const std::optional<QString> &connectedSSID,
                                  const std::optional<QString> &connectedMac = std::nullopt)
    {
        m_connectionState.setNetwork(connectedSSID, connectedMac);
    }
    const QString &connectedSSIDtmp() const { return m_connectedSSIDtmp; }
    void setConnectedSSIDtmp(const QString &connectedSSIDtmp) { m_connectedSSIDtmp = connectedSSIDtmp; }

    const std::shared_ptr<Alert> &progressAlert() const { return m_progressAlert; }
    void setProgressAlert(std::shared_ptr<Alert> progressAlert)
    {
        m_progressAlert = std::move(progressAlert);
    }
    // The frame of the spinning indicator in the progress alert, while there is one.
    const std::optional<QRect> &activityView() const { return m_activityView; }
    void setActivityView(const std::optional<QRect> &activityView) { m_activityView = activityView; }

    const PlatformServices &platform() const { return m_platform; }
    NetworkService &networkService() { return m_networkService; }
    ConnectionState &connectionState() { return m_connectionState; }

    // Asks the driver which network the device is on, and marks it; for start-up, and after a
    // join abandoned half-way has left the device somewhere else.
    void markCurrentNetwork();
    // The alert that says the driver has not answered in time.
    void reportOverdueDriver();
    // The alert that says the driver could not be loaded or died, once for each distinct failure,
    // not again at every automatic scan.
    void reportDriverFailure(const QString &failure);

private:
    struct AutoJoinPlan;
    void autoJoinWithDriver();
    void tryAutoJoinCandidates(QList<std::pair<ScanRecord, std::optional<QString>>> attempts);
    void autoJoined(const std::optional<ScanRecord> &joined);
    void endAutoJoin(AutoJoinEnd end);

    PlatformServices m_platform;
    ConnectionState m_connectionState;
    NetworkService m_networkService;
    QList<SingleNetwork> m_zorviList;
    std::optional<QList<ScanRecord>> m_latestScan;
    std::optional<QList<SetupData>> m_setupTabData;
    DatabaseFile::ErrorReceiver m_databaseErrorReceiver;
    std::optional<DatabaseError> m_lastDatabaseError;
    QString m_connectedSSIDtmp;
    QString m_connectedMactmp;
    std::shared_ptr<Alert> m_progressAlert;
    std::optional<QRect> m_activityView;
    std::shared_ptr<ReachabilityMonitor> m_wifiReach;
    std::shared_ptr<ReachabilityMonitor> m_hostReach;
    std::unique_ptr<InternetWait> m_outcomeWait;
    bool m_autoJoinUnderWay = false;
    bool m_manualJoinUnderWay = false;
    std::optional<NetworkService::OperationId> m_autoJoinOperation;
    std::optional<AutoJoinEnd> m_lastAutoJoinEnd;
    bool m_canDisconnect = false;
    bool m_startUpScanPending = false;
    QSet<QString> m_reportedDriverFailures;
    // Last, so that it goes first: no late answer reaches a delegate being taken apart.
    Lifetime m_lifetime;
};
