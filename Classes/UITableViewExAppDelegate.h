#pragma once

#include "Classes/SetupData.h"
#include "Classes/SingleNetwork.h"
#include "Core/KnownNetworkEntry.h"
#include "Core/ListedNetworkEntry.h"
#include "Core/PlatformServices.h"
#include "Core/SavedNetworks.h"
#include "Platform/AlertPresenter.h"
#include "Platform/Reachability.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The spine of the application: its start-up, the state every screen shares, and the
// wireless and database operations that several screens use.
class UITableViewExAppDelegate
{
public:
    explicit UITableViewExAppDelegate(const PlatformServices &platform);
    virtual ~UITableViewExAppDelegate() = default;

    // The start-up steps that need no window.
    void applicationDidFinishLaunching();
    void applicationWillTerminate() {}

    QString getDBPath() const;
    void copyDatabaseIfNeeded();
    QList<KnownNetworkEntry> getKnownNetworksListFromDB();
    QList<ListedNetworkEntry> getIgnoreNetworksListFromDB();
    void addToKnownList(const QString &mac, const QString &ssid, const QString &security,
                        const std::optional<QString> &password);
    void getSetupDataFromDB();

    // The networks in range, known and ignored ones marked or left out, in display order.
    QList<SingleNetwork> scanNetwork();

    // Joins the first acceptable known secured network, else the first acceptable open one,
    // when automatic joining is on and the internet does not answer.
    void AutoConnectNetwork();
    void createProgressionAlert(const QString &text, bool withActivity);
    // The outcome check, 4.0 s after an automatic join.
    void messageDisplay();
    // True when the local wireless link and the probe host both answer through a non-cellular path.
    bool ConnectionReachability();
    void playAlert(int sound);
    // Between an automatic join and its outcome check.
    bool outcomePending() const { return m_outcomePending; }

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

    const QString &connectionStatus() const { return m_connectionStatus; }
    // Virtual so that a test can see the order in which the connection state is written.
    virtual void setConnectionStatus(const QString &connectionStatus)
    {
        m_connectionStatus = connectionStatus;
    }
    // Absent until a join first sets it.
    const std::optional<QString> &connectedSSID() const { return m_connectedSSID; }
    virtual void setConnectedSSID(const std::optional<QString> &connectedSSID)
    {
        m_connectedSSID = connectedSSID;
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

private:
    PlatformServices m_platform;
    QList<SingleNetwork> m_zorviList;
    std::optional<QList<SetupData>> m_setupTabData;
    QString m_connectionStatus = QStringLiteral("NO");
    std::optional<QString> m_connectedSSID;
    QString m_connectedSSIDtmp;
    std::shared_ptr<Alert> m_progressAlert;
    std::optional<QRect> m_activityView;
    std::unique_ptr<ReachabilityMonitor> m_wifiReach;
    std::unique_ptr<ReachabilityMonitor> m_hostReach;
    bool m_outcomePending = false;
};
