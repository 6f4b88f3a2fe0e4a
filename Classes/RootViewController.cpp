#include "Classes/RootViewController.h"

#include "Classes/NetworkIcons.h"
#include "Classes/NetworkListModel.h"
#include "Classes/NetworkRowDelegate.h"
#include "Classes/SingleNetworkViewController.h"
#include "Classes/UITableViewExAppDelegate.h"
#include "Core/BuildSettings.h"
#include "Core/PageViews.h"
#include "Core/ScanTimerSchedule.h"
#include "Gui/ActivityIndicator.h"
#include "Gui/AdBannerView.h"
#include "Gui/NavigationStack.h"
#include "Platform/Accelerometer.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/SystemLog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

RootViewController::RootViewController(UITableViewExAppDelegate &delegate, QWidget *parent)
    : ViewController(parent), m_delegate(delegate), m_model(new NetworkListModel(this)),
      m_list(new QListView(this)), m_message(new QLabel), m_rightSlot(new QStackedWidget),
      m_adBanner(new AdBannerView(QUrl(QString::fromUtf8(BuildSettings::adUrl)),
                                  delegate.platform().urlOpener, this))
{
    m_list->setModel(m_model);
    m_list->setItemDelegate(new NetworkRowDelegate(m_list));

    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setObjectName(QStringLiteral("NetworkList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // A click, or Enter on the row with the keyboard focus, opens the network.
    connect(m_list, &QListView::activated, this,
            [this](const QModelIndex &index) { selectRow(index.row()); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { selectRow(index.row()); });

    auto *refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("RefreshButton"));
    refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    refresh->setToolTip(QStringLiteral("Scan again (F5)"));
    refresh->setShortcut(QKeySequence::Refresh);
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, &RootViewController::reloadTableDataByButton);
    auto *activity = new ActivityIndicator(20);
    activity->setObjectName(QStringLiteral("ActivityIndicator"));
    m_rightSlot->addWidget(refresh);
    m_rightSlot->addWidget(activity);
    m_rightSlot->setFixedSize(32, 32);

    // Creation: the refresh button, the start-up scan, the title; no message before the first refresh.
    showRefreshButton();
    m_dataDropCount = 0;
    m_WiFiList = m_delegate.zorviList();
    reloadRows();
    setWindowTitle(QStringLiteral("Zorvi"));
    auto *title = new QLabel(QStringLiteral("Zorvi"));
    title->setObjectName(QStringLiteral("HeaderTitle"));
    setLeftItem(title);
    m_message->setObjectName(QStringLiteral("HeaderMessage"));
    m_message->setTextFormat(Qt::PlainText);
    setCentreItem(m_message);
    setRightItem(m_rightSlot);

    m_bannerRowCount = 0;
    m_adBanner->hide();
    connect(m_adBanner, &AdBannerView::adReceived, this, [this] {
        SystemLog::write(QStringLiteral("Received ad"));
        slideInBanner();
        m_bannerRowCount = 1;
    });
    connect(m_adBanner, &AdBannerView::adFailed, this, [this](const QString &reason) {
        SystemLog::write(QStringLiteral("Failed to receive ad with error: ") + reason);
        m_bannerRowCount = 0;
    });
    m_adBanner->loadAd(QString::fromUtf8(BuildSettings::adUnit));

    PageViews::report(m_delegate.platform().analytics, QStringLiteral("/app/iphone/zorvi/3.0/ListView"));
}

void RootViewController::reloadRows()
{
    // The list view deletes the holder of the banner row on a reload; the banner stays ours.
    for (QPropertyAnimation *slide : m_adBanner->findChildren<QPropertyAnimation *>())
        slide->stop();
    m_adBanner->hide();
    m_adBanner->setParent(this);
    m_model->reload(m_WiFiList, m_bannerRowCount, m_connectedSSIDLocal, m_connectionStatusLocal);
    if (m_bannerRowCount == 0)
        return;
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(m_adBanner, 0, Qt::AlignLeft | Qt::AlignTop);
    m_adBanner->show();
    m_list->setIndexWidget(m_model->index(0, 0), holder);
}

RootViewController::~RootViewController() = default;

void RootViewController::slideInBanner()
{
    // Over the foot of the list until the next reload gives it its row.
    m_adBanner->setParent(this);
    m_adBanner->show();
    m_adBanner->raise();
    auto *slide = new QPropertyAnimation(m_adBanner, "pos", m_adBanner);
    slide->setDuration(1000);
    slide->setStartValue(QPoint(0, height()));
    slide->setEndValue(QPoint(0, height() - m_adBanner->height()));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void RootViewController::showRefreshButton()
{
    m_rightSlot->setCurrentIndex(0);
}

void RootViewController::showActivityIndicator()
{
    m_rightSlot->setCurrentIndex(1);
}

bool RootViewController::refreshButtonShown() const
{
    return m_rightSlot->currentIndex() == 0;
}

void RootViewController::showTopPageMessage(const QString &message)
{
    m_message->setText(message);
}

QString RootViewController::headerMessage() const
{
    return m_message->text();
}

void RootViewController::reloadTableDataByButton()
{
    showActivityIndicator();
    m_delegate.setZorviList(m_delegate.scanNetwork());
    const QList<SingleNetwork> &scanned = m_delegate.zorviList();
    // One empty scan is taken for a glitch and ignored; a second one in a row empties the list.
    if (!scanned.isEmpty() || m_dataDropCount > 0) {
        m_WiFiList = scanned;
        m_dataDropCount = 0;
    } else {
        m_dataDropCount = 1;
    }
    m_connectedSSIDLocal = m_delegate.connectedSSID();
    m_connectionStatusLocal = m_delegate.connectionStatus();
    m_delegate.platform().runLoop.after(1.0, [this] { showRefreshButton(); });
    reloadRows();
    showTopPageMessage(m_WiFiList.isEmpty()
                           ? localizedString("networkStatusMsgKey")
                           : QStringLiteral("%1 %2 ").arg(localizedString("totalNetworkMsgKey"),
                                                          QString::number(m_WiFiList.size())));
    m_refreshButtonActionFlg = true;
}

void RootViewController::reloadTableData()
{
    if (m_delegate.currentSettings().autoScanOn())
        reloadTableDataByButton();
}

void RootViewController::accelerometerSample(double x, double y, double z)
{
    if (m_delegate.currentSettings().scan_on_shake() != 1)
        return;
    if (m_myAccelerometer.isShake(x, y, z) && m_refreshButtonActionFlg) {
        m_refreshButtonActionFlg = false;
        reloadTableDataByButton();
    }
}

void RootViewController::setTimerToExecute()
{
    RunLoop &runLoop = m_delegate.platform().runLoop;
    const double interval = m_delegate.currentSettings().auto_scan_repeat_time();
    const QDateTime now = runLoop.now();
    // A zero interval (no settings) would spin; the timer then waits a minute between fires.
    auto rescan = runLoop.repeating(ScanTimerSchedule::firstRescan(now, interval),
                                    interval > 0 ? interval : 60.0, [this] { reloadTableData(); });
    auto autoConnect =
        runLoop.repeating(ScanTimerSchedule::firstAutoConnect(now), ScanTimerSchedule::autoConnectInterval,
                          [this] { m_delegate.AutoConnectNetwork(); });
    setMinuteTimer(std::move(rescan));
    setMinuteTimer1(std::move(autoConnect));
}

void RootViewController::setMinuteTimer(std::unique_ptr<RepeatingTimer> timer)
{
    if (m_minuteTimer)
        m_minuteTimer->invalidate();
    m_minuteTimer = std::move(timer);
    if (m_minuteTimer1)
        m_minuteTimer1->invalidate();
    m_minuteTimer1.reset();
}

void RootViewController::setMinuteTimer1(std::unique_ptr<RepeatingTimer> timer)
{
    m_minuteTimer1 = std::move(timer);
}

void RootViewController::selectRow(int row)
{
    // The banner row, and anything outside the list, opens nothing.
    const SingleNetwork *network = m_model->network(row);
    if (!network)
        return;
    const SingleNetwork &record = *network;
    if (!m_fruitView)
        m_fruitView = new SingleNetworkViewController(m_delegate, this);
    m_fruitView->fill({record.SSID_STR(), record.SSID(), record.BSSID().toUpper(), record.OPEN_NETWORK(),
                       QString::number(record.RSSI() + 100), QString::number(record.CHANNEL()),
                       QString::number(record.NOISE()),
                       NetworkIcons::detailSecurityIcon(record, m_connectedSSIDLocal)});
    SystemLog::write(QStringLiteral("I am here ..."));
    if (navigationStack())
        navigationStack()->push(m_fruitView);
}

void RootViewController::viewDidAppear()
{
    setTimerToExecute();
    // Shakes are watched from the first appearance on, whatever is shown later.
    if (!m_accelerometerStarted) {
        m_accelerometerStarted = true;
        m_delegate.platform().accelerometer.start(
            0.04, [this](double x, double y, double z) { accelerometerSample(x, y, z); });
    }
    m_refreshButtonActionFlg = true;
}

void RootViewController::viewWillDisappear()
{
    setWindowTitle(QStringLiteral("Zorvi"));
    setMinuteTimer(nullptr);
    setMinuteTimer1(nullptr);
}
