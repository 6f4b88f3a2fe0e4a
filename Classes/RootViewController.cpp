#include "Classes/RootViewController.h"

#include "Classes/ChannelViewController.h"
#include "Classes/NetworkIcons.h"
#include "Classes/NetworkListModel.h"
#include "Classes/NetworkRowDelegate.h"
#include "Classes/SingleNetworkViewController.h"
#include "Classes/UITableViewExAppDelegate.h"
#include "Core/BuildSettings.h"
#include "Core/PageViews.h"
#include "Core/PrintableText.h"
#include "Core/ScanTimerSchedule.h"
#include "Gui/ActivityIndicator.h"
#include "Gui/AdBannerView.h"
#include "Gui/FocusAnnouncement.h"
#include "Gui/GroupedTableView.h"
#include "Gui/NavigationStack.h"
#include "Gui/PoliteAnnouncement.h"
#include "Gui/ResourcePicture.h"
#include "Platform/Accelerometer.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/SystemLog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

RootViewController::RootViewController(UITableViewExAppDelegate &delegate, QWidget *parent)
    : ViewController(parent), m_delegate(delegate), m_model(new NetworkListModel(this)),
      m_list(new QListView(this)), m_message(new QLabel), m_rightSlot(new QStackedWidget),
      m_scanAnnouncement(new PoliteAnnouncement(this)),
      m_adBanner(new AdBannerView(QUrl(QString::fromUtf8(BuildSettings::adUrl)), delegate.platform().web,
                                  delegate.platform().urlOpener, this))
{
    m_list->setModel(m_model);
    m_list->setItemDelegate(new NetworkRowDelegate(m_list));

    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setObjectName(QStringLiteral("NetworkList"));
    m_list->setAccessibleName(localizedString("networkListNameKey"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A wide window keeps the rows a centred column of readable width: the margins take the rest.
    m_list->setMaximumWidth(GroupedTableView::readableWidth);
    auto *column = new QHBoxLayout;
    column->addStretch(1);
    column->addWidget(m_list, 1000);
    column->addStretch(1);
    layout->addLayout(column);
    // A network the list cannot name, or one out of it, is joined by typing its name.
    auto *joinOther = new QPushButton(localizedString("joinOtherButtonKey"), this);
    joinOther->setObjectName(QStringLiteral("JoinOtherButton"));
    joinOther->setFlat(true);
    joinOther->setMinimumHeight(44);
    connect(joinOther, &QPushButton::clicked, this, [this] { detailScreen().joinOther(QString()); });
    joinOther->setMaximumWidth(GroupedTableView::readableWidth);
    layout->addWidget(joinOther, 0, Qt::AlignHCenter);
    // A click, or Enter on the row with the keyboard focus, opens the network.
    connect(m_list, &QListView::activated, this,
            [this](const QModelIndex &index) { selectRow(index.row()); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { selectRow(index.row()); });
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(QApplication::styleHints()->mousePressAndHoldInterval());
    connect(m_longPress, &QTimer::timeout, this, [this] {
        const QModelIndex index = m_list->indexAt(m_pressedAt);
        m_longPressed = showRowMenu(index, m_list->viewport()->mapToGlobal(m_pressedAt));
        if (m_longPressed)
            m_list->setCurrentIndex(index);
    });
    // On a touch screen a finger drags the list, and it coasts on after a flick. Only there:
    // Qt keeps a little of every grab to the end of the process.
    const QList<const QInputDevice *> devices = QInputDevice::devices();
    if (std::any_of(devices.begin(), devices.end(), [](const QInputDevice *device) {
            return device->type() == QInputDevice::DeviceType::TouchScreen;
        }))
        QScroller::grabGesture(m_list->viewport(), QScroller::TouchGesture);

    auto *refresh = new QToolButton;
    m_refreshButton = refresh;
    refresh->setObjectName(QStringLiteral("RefreshButton"));
    refresh->setAccessibleName(localizedString("scanAgainKey"));
    refresh->setToolTip(localizedString("scanAgainKey") + QStringLiteral(" (F5)"));
    refresh->setShortcut(QKeySequence::Refresh);
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, &RootViewController::reloadTableDataByButton);
    auto *activity = new ActivityIndicator(20);
    activity->setObjectName(QStringLiteral("ActivityIndicator"));
    m_rightSlot->addWidget(refresh);
    m_rightSlot->addWidget(activity);
    // A finger's width, as phones ask of every control.
    m_rightSlot->setFixedSize(44, 44);

    // Creation: the refresh button, the start-up scan, the title; no message before the first refresh.
    m_dataDropCount = 0;
    m_WiFiList = m_delegate.zorviList();
    // The start-up may already have found the current association.
    copyConnection();
    reloadRows();
    // The wheel turns while the driver works, for a refresh or anything else (the start-up scan,
    // an automatic join), so that work out of sight is not mistaken for none.
    connect(&m_delegate.networkService(), &NetworkService::idleChanged, this, [this](bool idle) {
        if (!idle)
            showActivityIndicator();
        else if (!m_refreshUnderWay && !m_refreshButtonDue)
            showRefreshButton();
    });
    if (m_delegate.startUpScanPending() || !m_delegate.networkService().isIdle())
        showActivityIndicator();
    else
        showRefreshButton();
    setWindowTitle(QStringLiteral("Zorvi"));
    auto *title = new QLabel(QStringLiteral("Zorvi"));
    title->setObjectName(QStringLiteral("HeaderTitle"));
    setLeftItem(title);
    m_message->setObjectName(QStringLiteral("HeaderMessage"));
    m_message->setTextFormat(Qt::PlainText);
    setCentreItem(m_message);
    // The channels a small button of their own, beside Scan again.
    auto *channels = new QToolButton;
    channels->setObjectName(QStringLiteral("ChannelsButton"));
    channels->setIcon(ResourcePicture::icon(QStringLiteral("channels.png")));
    channels->setAccessibleName(localizedString("showChannelsKey"));
    channels->setToolTip(localizedString("showChannelsKey"));
    channels->setAutoRaise(true);
    channels->setMinimumSize(44, 44);
    connect(channels, &QToolButton::clicked, this, &RootViewController::showChannels);
    auto *right = new QWidget;
    auto *rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(4);
    rightLayout->addWidget(channels);
    rightLayout->addWidget(m_rightSlot);
    setRightItem(right);

    m_bannerRowCount = 0;
    m_adBanner->hide();
    connect(m_adBanner, &AdBannerView::adReceived, this, [this] {
        SystemLog::trace(QStringLiteral("Received ad"));
        slideInBanner();
        m_bannerRowCount = 1;
    });
    connect(m_adBanner, &AdBannerView::adFailed, this, [this](const QString &reason) {
        SystemLog::trace(QStringLiteral("Failed to receive ad with error: ") + reason);
        m_bannerRowCount = 0;
    });
    m_adBanner->loadAd(QString::fromUtf8(BuildSettings::adUnit));

    PageViews::report(m_delegate.platform().analytics, QStringLiteral("/app/iphone/zorvi/3.0/ListView"));
    connect(&m_delegate.connectionState(), &ConnectionState::changed, this,
            &RootViewController::connectionChanged);
}

void RootViewController::reloadRows()
{
    // The keyboard's row and the top of the view stay with their networks through a rebuild.
    const QString selectedMac = m_list->currentIndex().data(NetworkListModel::MacRole).toString();
    // Addresses are kept, not row numbers, because a new scan may move or drop a network. The
    // banner row and an empty list give an empty address, and then nothing is restored.
    const QString topMac = m_list->indexAt(QPoint(0, 0)).data(NetworkListModel::MacRole).toString();
    // Zero, or negative when the top row begins above the view: a row that starts at -10 gives
    // -10, and subtracting that below raises the scroll bar's value by 10.
    const int topOffset = m_list->visualRect(m_list->indexAt(QPoint(0, 0))).top();
    // The list view deletes the holder of the banner row on a reload; the banner stays ours.
    for (QPropertyAnimation *slide : m_adBanner->findChildren<QPropertyAnimation *>())
        slide->stop();
    // The slide had to be stopped first, or it would go on moving the banner after the layout has
    // placed it.
    m_adBanner->hide();
    m_adBanner->setParent(this);
    m_model->reload(m_WiFiList, m_bannerRowCount, m_connectedMacLocal, m_connectionStatusLocal);
    // NoUpdate moves the current row without selecting anything. A network that has left the list
    // gives -1, and no row is made current.
    if (const int row = selectedMac.isEmpty() ? -1 : m_model->rowOf(selectedMac); row >= 0)
        m_list->selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
    if (const int row = topMac.isEmpty() ? -1 : m_model->rowOf(topMac); row >= 0) {
        m_list->scrollTo(m_model->index(row), QAbstractItemView::PositionAtTop);
        m_list->verticalScrollBar()->setValue(m_list->verticalScrollBar()->value() - topOffset);
    }
    if (m_bannerRowCount == 0)
        return;
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    // The banner row is 54 high, so the margin of 4 at its foot leaves 50 for the banner.
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(m_adBanner, 0, Qt::AlignLeft | Qt::AlignTop);
    m_adBanner->show();
    // The view takes ownership of the holder, and the banner became its child through the layout;
    // hence the banner must be taken out again before each reset.
    m_list->setIndexWidget(m_model->index(0, 0), holder);
}

RootViewController::~RootViewController() = default;

void RootViewController::slideInBanner()
{
    // Over the foot of the list until the next reload gives it its row.
    m_adBanner->setParent(this);
    m_adBanner->show();
    m_adBanner->raise();
    // The banner is the animation's parent, which is how reloadRows finds a running slide and
    // stops it.
    auto *slide = new QPropertyAnimation(m_adBanner, "pos", m_adBanner);
    slide->setDuration(1000);
    // The slide starts just below the visible area and ends with the whole banner in view: with a
    // height of 460 and a banner of 50, it goes from 460 to 410.
    slide->setStartValue(QPoint(0, height()));
    slide->setEndValue(QPoint(0, height() - m_adBanner->height()));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void RootViewController::showRefreshButton()
{
    // The style's picture is read by asking every image plugin of Qt's: not before the first
    // frame, which shows the wheel while the start-up scan runs.
    if (m_refreshButton->icon().isNull())
        m_refreshButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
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
    // A request made during a refresh is dropped, not queued.
    if (m_refreshUnderWay)
        return;
    m_refreshUnderWay = true;
    // Cleared at the start, so that only a change made during this scan has its answer screened
    // again.
    m_savedNetworksChangedMeanwhile = false;
    showActivityIndicator();
    // The answer may come after the screen is gone; the guarded pointer is then null and both
    // callbacks do nothing.
    const QPointer<RootViewController> screen(this);
    m_delegate.scanNetwork(
        [screen](const QList<SingleNetwork> &scanned) {
            if (screen)
                screen->scanAnswered(scanned);
        },
        [screen] {
            // The list on screen stays; the delegate has said why. No more scans are asked of the
            // driver until it is back, so they do not pile up behind it.
            if (!screen)
                return;
            screen->showRefreshButton();
            screen->m_refreshButtonActionFlg = true;
            NetworkService &service = screen->m_delegate.networkService();
            // The context object limits the connection to one return to idle: deleting it
            // disconnects the handler. As a child of the screen it also goes when the screen does.
            auto *back = new QObject(screen);
            QObject::connect(&service, &NetworkService::idleChanged, back, [screen, back](bool idle) {
                if (!idle)
                    return;
                // Until this point the refresh still counts as under way, although the button is
                // already shown.
                screen->m_refreshUnderWay = false;
                back->deleteLater();
            });
        });
}

void RootViewController::startUpScanArrived()
{
    m_WiFiList = m_delegate.zorviList();
    reloadRows();
    // If work is still going on the wheel stays, and the idle signal or the refresh's own end
    // brings the button back.
    if (!m_refreshUnderWay && m_delegate.networkService().isIdle())
        showRefreshButton();
}

void RootViewController::showCountMessage()
{
    // Records are counted, not rows, so the banner is left out. After an ignored empty scan the
    // number is still that of the older list on screen.
    showTopPageMessage(m_WiFiList.isEmpty()
                           ? localizedString("networkStatusMsgKey")
                           : QStringLiteral("%1 %2 ").arg(localizedString("totalNetworkMsgKey"),
                                                          QString::number(m_WiFiList.size())));
}

void RootViewController::scanAnswered(const QList<SingleNetwork> &answered)
{
    m_refreshUnderWay = false;
    // The answer was screened by the saved networks of its start; a change since then counts.
    const QList<SingleNetwork> scanned =
        std::exchange(m_savedNetworksChangedMeanwhile, false) ? m_delegate.rescreenLatestScan() : answered;
    m_delegate.setZorviList(scanned);
    // One empty scan is taken for a glitch and ignored; a second one in a row empties the list.
    if (!scanned.isEmpty() || m_dataDropCount > 0) {
        m_WiFiList = scanned;
        m_dataDropCount = 0;
    } else {
        m_dataDropCount = 1;
    }
    copyConnection();
    const QPointer<RootViewController> screen(this);
    m_refreshButtonDue = true;
    m_delegate.platform().runLoop.after(1.0, [screen] {
        if (!screen)
            return;
        screen->m_refreshButtonDue = false;
        // A refresh started meanwhile, or other work of the driver's, keeps the wheel turning.
        if (!screen->m_refreshUnderWay && screen->m_delegate.networkService().isIdle())
            screen->showRefreshButton();
    });
    reloadRows();
    showCountMessage();
    // The keyboard stays on its row; the count is said after it.
    m_scanAnnouncement->announce(m_WiFiList.isEmpty() ? localizedString("networkStatusMsgKey")
                                                      : QString::number(m_WiFiList.size()) + u' ' +
                                                            localizedString("spokenNetworksKey"));
    m_refreshButtonActionFlg = true;
}

void RootViewController::copyConnection()
{
    m_connectedMacLocal = m_delegate.connectionState().mac();
    m_connectionStatusLocal = m_delegate.connectionStatus();
}

void RootViewController::connectionChanged()
{
    // The copies come first, because both the marks in the list and the detail screen's icon are
    // worked out from them.
    copyConnection();
    // No rows are rebuilt, so the current row, the scroll position and the banner need no
    // restoring here.
    m_model->setConnection(m_connectedMacLocal, m_connectionStatusLocal);
    refillShownDetail();
}

void RootViewController::savedNetworksChanged()
{
    // The list on screen is redone below, but a scan still under way must be screened again when
    // it answers. The mark is set before the early return so that it is not lost there.
    if (m_refreshUnderWay)
        m_savedNetworksChangedMeanwhile = true;
    // An ignored empty scan left the list before it on screen; that list has no scan to redo.
    if (m_dataDropCount > 0)
        return;
    m_WiFiList = m_delegate.rescreenLatestScan();
    m_delegate.setZorviList(m_WiFiList);
    reloadRows();
    refillShownDetail();
    showCountMessage();
}

void RootViewController::reloadTableData()
{
    // The setting is read at each fire, so turning automatic scans on or off needs no new timer.
    if (m_delegate.currentSettings().autoScanOn())
        reloadTableDataByButton();
}

void RootViewController::accelerometerSample(double x, double y, double z)
{
    if (m_delegate.currentSettings().scan_on_shake() != 1)
        return;
    // isShake stands first in the test, so it receives samples even while the flag is down.
    // Lowering the flag keeps the further samples of one shake from asking for more scans.
    if (m_myAccelerometer.isShake(x, y, z) && m_refreshButtonActionFlg) {
        m_refreshButtonActionFlg = false;
        reloadTableDataByButton();
    }
}

void RootViewController::setTimerToExecute()
{
    RunLoop &runLoop = m_delegate.platform().runLoop;
    // Read once for each start of the timers; a changed interval takes effect when the screen next
    // appears.
    const double interval = m_delegate.currentSettings().auto_scan_repeat_time();
    const QDateTime now = runLoop.now();
    // A zero interval (no settings) would spin; the timer then waits a minute between fires.
    auto rescan = runLoop.repeating(ScanTimerSchedule::firstRescan(now, interval),
                                    interval > 0 ? interval : 60.0, [this] { reloadTableData(); });
    auto autoConnect =
        runLoop.repeating(ScanTimerSchedule::firstAutoConnect(now), ScanTimerSchedule::autoConnectInterval,
                          [this] { m_delegate.AutoConnectNetwork(); });
    // The order matters: setMinuteTimer also drops the automatic join's timer, so installing that
    // one first would lose it at once.
    setMinuteTimer(std::move(rescan));
    setMinuteTimer1(std::move(autoConnect));
}

void RootViewController::setMinuteTimer(std::unique_ptr<RepeatingTimer> timer)
{
    // Replacing the rescan timer ends both running timers, and a null argument simply leaves both
    // slots empty.
    if (m_minuteTimer)
        m_minuteTimer->invalidate();
    m_minuteTimer = std::move(timer);
    if (m_minuteTimer1)
        m_minuteTimer1->invalidate();
    m_minuteTimer1.reset();
}

void RootViewController::setMinuteTimer1(std::unique_ptr<RepeatingTimer> timer)
{
    // The old timer is not invalidated here. setMinuteTimer has to run first and clear this slot,
    // as it does in setTimerToExecute and viewWillDisappear.
    m_minuteTimer1 = std::move(timer);
}

SingleNetworkViewController::Fields RootViewController::detailFields(const SingleNetwork &record) const
{
    return {record.SSID_STR(), record.SSID(), record.BSSID().toUpper(), record.OPEN_NETWORK(),
            record.securityName(), QString::number(record.RSSI() + 100), QString::number(record.CHANNEL()),
            // A record without a noise level reads as 0, which no noise floor is.
            record.NOISE() == 0 ? QString() : QString::number(record.NOISE()),
            NetworkIcons::detailSecurityIcon(record, m_connectedMacLocal),
            NetworkIcons::spoken(record, NetworkIcons::isConnected(record, m_connectedMacLocal)),
            record.RSSI()};
}

void RootViewController::fillDetail(const SingleNetwork &record)
{
    m_fruitView->fill(detailFields(record));
}

void RootViewController::refillShownDetail()
{
    // There is no detail screen before the first row is opened, and one that is not on top is left
    // alone, since selectRow fills it afresh before showing it.
    if (!m_fruitView || !navigationStack() || navigationStack()->top() != m_fruitView)
        return;
    for (const SingleNetwork &record : std::as_const(m_WiFiList)) {
        // If the shown network has left the list, no record matches and the screen keeps its last
        // values.
        if (record.BSSID().toUpper() == m_fruitView->fields().mac) {
            fillDetail(record);
            return;
        }
    }
}

SingleNetworkViewController &RootViewController::detailScreen()
{
    if (!m_fruitView) {
        m_fruitView = new SingleNetworkViewController(m_delegate, this);
        connect(m_fruitView, &SingleNetworkViewController::savedNetworksChanged, this,
                &RootViewController::savedNetworksChanged);
    }
    return *m_fruitView;
}

bool RootViewController::showRowMenu(const QModelIndex &index, const QPoint &globalPos)
{
    const SingleNetwork *network = index.isValid() ? m_model->network(index.row()) : nullptr;
    if (!network)
        return false;
    // The detail screen's own operations, on the row's network, the screen staying out of sight.
    SingleNetworkViewController &detail = detailScreen();
    detail.takeFromList(detailFields(*network));
    delete m_rowMenu;
    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(QStringLiteral("RowMenu"));
    m_rowMenu->setAttribute(Qt::WA_DeleteOnClose);
    m_rowMenu->setAccessibleName(PrintableText::escaped(network->SSID()));
    m_rowMenu->addAction(localizedString("ConnectionButtonKey"), &detail,
                         &SingleNetworkViewController::inputPWD);
    if (detail.canForget())
        m_rowMenu->addAction(localizedString("ForgetButtonKey"), &detail,
                             &SingleNetworkViewController::forgetNetwork);
    m_rowMenu->addAction(localizedString("IgnoreButtonKey"), &detail,
                         &SingleNetworkViewController::ignoreNetwork);
    // Opened without a nested loop: the window goes on while the menu is up.
    m_rowMenu->popup(globalPos);
    return true;
}

void RootViewController::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click on a row, or the Menu key on the keyboard's row: the row's menu, by its row.
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = keyboard
                                  ? m_list->currentIndex()
                                  : m_list->indexAt(m_list->viewport()->mapFromGlobal(event->globalPos()));
    event->setAccepted(showRowMenu(index, keyboard ? rowMenuPlace(index) : event->globalPos()));
}

QPoint RootViewController::rowMenuPlace(const QModelIndex &index) const
{
    return m_list->viewport()->mapToGlobal(m_list->visualRect(index).center());
}

bool RootViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Coming back to the list, the row with the keyboard is told, not only the list.
    if (watched == m_list && event->type() == QEvent::FocusIn)
        FocusAnnouncement::later(m_list);
    // The finger lifted after a long press is the menu's: the row does not open as well.
    if (watched == m_list->viewport() && watchLongPress(event))
        return true;
    return ViewController::eventFilter(watched, event);
}

bool RootViewController::watchLongPress(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_pressedAt = static_cast<QMouseEvent *>(event)->position().toPoint();
            m_longPressed = false;
            m_longPress->start();
        }
        break;
    case QEvent::MouseMove:
        // A finger that moves scrolls; it asks for no menu.
        if ((static_cast<QMouseEvent *>(event)->position().toPoint() - m_pressedAt).manhattanLength() >
            QApplication::startDragDistance())
            m_longPress->stop();
        break;
    case QEvent::MouseButtonRelease:
        m_longPress->stop();
        return std::exchange(m_longPressed, false);
    default:
        break;
    }
    return false;
}

void RootViewController::keyPressEvent(QKeyEvent *event)
{
    // The Menu key does the same for the keyboard's row.
    if (event->key() == Qt::Key_Menu &&
        showRowMenu(m_list->currentIndex(), rowMenuPlace(m_list->currentIndex())))
        return;
    ViewController::keyPressEvent(event);
}

void RootViewController::showChannels()
{
    if (!m_channelView)
        m_channelView = new ChannelViewController(*m_model, this);
    if (navigationStack())
        navigationStack()->push(m_channelView);
}

void RootViewController::selectRow(int row)
{
    // The banner row, and anything outside the list, opens nothing.
    const SingleNetwork *network = m_model->network(row);
    if (!network)
        return;
    const SingleNetwork &record = *network;
    detailScreen();
    fillDetail(record);
    SystemLog::trace(QStringLiteral("I am here ..."));
    if (navigationStack())
        navigationStack()->push(m_fruitView);
}

void RootViewController::viewDidAppear()
{
    // Back from a network: its row is in view.
    if (m_list->currentIndex().isValid())
        m_list->scrollTo(m_list->currentIndex());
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
    // Ends the rescans and automatic joins that this screen's timers start. The accelerometer is
    // not stopped, so a shake can still refresh the list behind another screen.
    setMinuteTimer(nullptr);
    setMinuteTimer1(nullptr);
}
