#pragma once

#include "Classes/SingleNetwork.h"
#include "Classes/SingleNetworkViewController.h"
#include "Core/ShakeFilter.h"
#include "Gui/ViewController.h"
#include "Platform/RunLoop.h"

#include <QMenu>
#include <QPointer>

#include <memory>
#include <optional>

class AdBannerView;
class ChannelViewController;
class NetworkListModel;
class PoliteAnnouncement;
class SingleNetworkViewController;
class QLabel;
class QListView;

class QTimer;
class QStackedWidget;
class QToolButton;
class QWidget;
class UITableViewExAppDelegate;

// The home tab: the networks of the latest accepted scan, refreshed by the button, a repeating
// timer and a shake, and joined automatically by a second timer while it is visible.
class RootViewController : public ViewController
{
    Q_OBJECT

public:
    explicit RootViewController(UITableViewExAppDelegate &delegate, QWidget *parent = nullptr);
    ~RootViewController() override;

    // The start-up scan has come in: it is what the list shows first.
    void startUpScanArrived();
    // The refresh procedure: the list on screen stays until the driver's answer is in, and a
    // refresh asked for while one runs starts no second scan.
    void reloadTableDataByButton();
    bool refreshUnderWay() const { return m_refreshUnderWay; }
    // The rescan timer's call: a refresh while automatic scanning is on.
    void reloadTableData();
    // One accelerometer sample, in g.
    void accelerometerSample(double x, double y, double z);

    void viewDidAppear() override;
    void viewWillDisappear() override;

    const QList<SingleNetwork> &WiFiList() const { return m_WiFiList; }
    int dataDropCount() const { return m_dataDropCount; }
    int bannerRowCount() const { return m_bannerRowCount; }
    AdBannerView *adBanner() const { return m_adBanner; }
    bool refreshButtonActionFlg() const { return m_refreshButtonActionFlg; }
    QListView *listView() const { return m_list; }
    // The row menu on show, if any.
    QMenu *rowMenu() const { return m_rowMenu; }
    // The detail screen, once a row has been chosen.
    SingleNetworkViewController *fruitView() const { return m_fruitView; }
    // The channels screen, once it has been opened.
    ChannelViewController *channelView() const { return m_channelView; }
    void showChannels();
    // Fills the detail screen with the row's network and pushes it.
    void selectRow(int row);
    QString headerMessage() const;
    bool refreshButtonShown() const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row's menu, Connect, Forget (known only) and Ignore, at that point of the screen;
    // false for the banner row or none.
    bool showRowMenu(const QModelIndex &index, const QPoint &globalPos);
    QPoint rowMenuPlace(const QModelIndex &index) const;
    // True for the event that ends a long press, which is the menu's alone.
    bool watchLongPress(QEvent *event);
    void slideInBanner();
    // The rest of the refresh, once the driver has answered.
    void scanAnswered(const QList<SingleNetwork> &answered);
    // The connection state as the rows are drawn with it.
    void copyConnection();
    // The connection changed: the marks follow at once.
    void connectionChanged();
    // A network was forgotten or ignored: the latest scan is shown again in its new light.
    void savedNetworksChanged();
    SingleNetworkViewController &detailScreen();
    SingleNetworkViewController::Fields detailFields(const SingleNetwork &record) const;
    void fillDetail(const SingleNetwork &record);
    // The detail screen on show follows its network's new record.
    void refillShownDetail();
    // Rebuilds every row from the current state; the banner row count takes effect here.
    void reloadRows();
    void showRefreshButton();
    void showActivityIndicator();
    void showTopPageMessage(const QString &message);
    // The count of the list on screen, or that there is none.
    void showCountMessage();
    void setTimerToExecute();
    void setMinuteTimer(std::unique_ptr<RepeatingTimer> timer);
    void setMinuteTimer1(std::unique_ptr<RepeatingTimer> timer);

    UITableViewExAppDelegate &m_delegate;
    QList<SingleNetwork> m_WiFiList;
    // The joined access point: the connected mark goes by it, not by the name.
    std::optional<QString> m_connectedMacLocal;
    std::optional<QString> m_connectionStatusLocal;
    bool m_refreshUnderWay = false;
    // A refresh's button comes back a second after its answer.
    bool m_refreshButtonDue = false;
    // A forget or an ignore while the refresh's scan was under way.
    bool m_savedNetworksChangedMeanwhile = false;
    int m_dataDropCount = 0;
    bool m_refreshButtonActionFlg = false;
    bool m_accelerometerStarted = false;
    int m_bannerRowCount = 0;
    std::unique_ptr<RepeatingTimer> m_minuteTimer;
    std::unique_ptr<RepeatingTimer> m_minuteTimer1;
    ShakeFilter m_myAccelerometer;

    SingleNetworkViewController *m_fruitView = nullptr;
    ChannelViewController *m_channelView = nullptr;
    NetworkListModel *m_model;
    QListView *m_list;
    QLabel *m_message;
    QStackedWidget *m_rightSlot;
    QToolButton *m_refreshButton;
    PoliteAnnouncement *m_scanAnnouncement;
    AdBannerView *m_adBanner;
    QPointer<QMenu> m_rowMenu;
    // A finger held still on a row opens its menu.
    QTimer *m_longPress;
    QPoint m_pressedAt;
    bool m_longPressed = false;
};
