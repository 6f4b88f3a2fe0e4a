#include "App/MainWindow.h"

#include "Classes/AboutViewController.h"
#include "Classes/HelpViewController.h"
#include "Classes/RootViewController.h"
#include "Classes/SetupViewController.h"
#include "Classes/UITableViewExAppDelegate.h"
#include "Gui/FocusAnnouncement.h"
#include "Gui/NavigationStack.h"
#include "Gui/ResourcePicture.h"
#include "Gui/TabView.h"
#include "Gui/ViewController.h"
#include "Platform/LocalizedStringTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

MainWindow::MainWindow(UITableViewExAppDelegate &delegate, bool simulated, QWidget *parent)
    : QWidget(parent), m_tabs(new TabView(this)), m_delegate(delegate), m_driverNotice(new QLabel),
      m_databaseNotice(new QLabel), m_root(new RootViewController(delegate))
{
    // Qt's platform plugin adds the application's display name (set at start-up) to any other
    // title: "Simulated radio — Zorvi".
    setWindowTitle(simulated ? localizedString("aboutSimulatedDriverMsgKey") : QStringLiteral("Zorvi"));
    resize(360, 640);
    setMinimumSize(320, 480);
    // The keyboard's place is drawn from the first focus on, not only once Tab has been pressed.
    setAttribute(Qt::WA_KeyboardFocusChange);
    qApp->installEventFilter(this);
    // The command line says a driver's failure in a line of its own instead.
    connect(&delegate.networkService(), &NetworkService::driverFailed, this,
            [&delegate](const QString &failure) { delegate.reportDriverFailure(failure); });

    m_tabs->setObjectName(QStringLiteral("TabBar"));
    m_tabs->setAccessibleName(localizedString("tabsNameKey"));
    m_tabs->setTabPosition(QTabWidget::South);
    m_tabs->setDocumentMode(true);
    // The tabs share the whole width, as a phone's tab bar does.
    m_tabs->tabBar()->setExpanding(true);
    // The narrowest screens squeeze the tabs rather than scroll the bar.
    m_tabs->tabBar()->setUsesScrollButtons(false);
    m_tabs->setIconSize(QSize(24, 24));
    addTab("tab_home", "homeKey", [this] { return new NavigationStack(m_root); });
    addTab("tab_setup", "setupKey", [this, &delegate] {
        m_setupRoot = new SetupViewController(delegate);
        return new NavigationStack(m_setupRoot);
    });
    addTab("tab_help", "helpKey", [&delegate] { return new HelpViewController(delegate); });
    addTab("tab_about", "aboutKey", [&delegate] { return new AboutViewController(delegate); });
    // The home tab is what the window opens on; the others wait until they are chosen.
    tabContent(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::tabChosen);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (simulated) {
        m_simulationNotice = new QLabel;
        setSimulatedWorld(QString());
        QLabel *banner = m_simulationNotice;
        banner->setObjectName(QStringLiteral("SimulationNotice"));
        banner->setAlignment(Qt::AlignCenter);
        banner->setWordWrap(true);
        layout->addWidget(banner);
    }
    m_driverNotice->setObjectName(QStringLiteral("DriverNotice"));
    m_driverNotice->setAlignment(Qt::AlignCenter);
    m_driverNotice->setWordWrap(true);
    m_driverNotice->hide();
    layout->addWidget(m_driverNotice);
    m_databaseNotice->setObjectName(QStringLiteral("DatabaseNotice"));
    m_databaseNotice->setAlignment(Qt::AlignCenter);
    m_databaseNotice->setWordWrap(true);
    m_databaseNotice->hide();
    layout->addWidget(m_databaseNotice);
    // A failure before the window, at start-up, is shown as well as the ones to come.
    if (const std::optional<DatabaseError> &error = delegate.lastDatabaseError())
        showDatabaseError(*error);
    delegate.setDatabaseErrorReceiver([this](const DatabaseError &error) { showDatabaseError(error); });
    layout->addWidget(m_tabs);
    if (simulated) {
        // A jolt well past the shake threshold, through the same path as the accelerometer's
        // samples, and then the device at rest until the filter has settled, as after a real
        // shake: otherwise the filter follows the jolts and stops counting them.
        auto *shake = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
        connect(shake, &QShortcut::activated, this, [this] {
            m_root->accelerometerSample(3.0, -2.0, 0.0);
            for (int sample = 0; sample < 60; ++sample)
                m_root->accelerometerSample(0.0, 0.0, 0.0);
        });
    }
}

MainWindow::~MainWindow()
{
    m_delegate.setDatabaseErrorReceiver({});
}

void MainWindow::showDatabaseError(const DatabaseError &error)
{
    QString text = error.description();
    text[0] = text[0].toUpper();
    m_databaseNotice->setText(text);
    m_databaseNotice->show();
}

void MainWindow::setDriverReason(const QString &reason)
{
    m_driverNotice->setText(reason);
    m_driverNotice->setVisible(!reason.isEmpty());
}

void MainWindow::setSimulatedWorld(const QString &worldFile)
{
    if (m_simulationNotice)
        m_simulationNotice->setText(QStringLiteral("%1: %2 · %3")
                                        .arg(localizedString("aboutSimulatedDriverMsgKey"),
                                             worldFile.isEmpty() ? localizedString("simulatedDemoWorldKey")
                                                                 : QFileInfo(worldFile).fileName(),
                                             localizedString("simulatedShakeKey")));
}

void MainWindow::addTab(const char *image, const char *titleKey, std::function<QWidget *()> make)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString title = localizedString(titleKey);
    const int index = m_tabs->addTab(
        page, ResourcePicture::icon(QStringLiteral("%1.png").arg(QLatin1String(image))), title);
    m_tabs->tabBar()->setTabToolTip(index, title);
    m_tabContents.append({page, std::move(make)});
}

QWidget *MainWindow::tabContent(int tab)
{
    if (tab < 0 || tab >= m_tabContents.size())
        return nullptr;
    Tab &entry = m_tabContents[tab];
    if (!entry.content) {
        entry.content = entry.make();
        entry.page->layout()->addWidget(entry.content);
        entry.content->show();
    }
    return entry.content;
}

SetupViewController *MainWindow::setupViewController()
{
    tabContent(1);
    return m_setupRoot;
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_current < 0) {
        tabChosen(m_tabs->currentIndex());
        // The arrow keys move through the networks from the start.
        if (m_tabs->currentIndex() == 0)
            m_root->listView()->setFocus();
    }
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The icon's large pictures take longer to decode than the rest of the first frame: the
    // desktop is given it just after.
    if (m_iconAsked)
        return;
    m_iconAsked = true;
    QMetaObject::invokeMethod(
        this, [this] { setWindowIcon(ResourcePicture::icon(QStringLiteral("zorvi.png"))); },
        Qt::QueuedConnection);
}

void MainWindow::tabChosen(int index)
{
    // Home and setup are navigation stacks; help and about are screens of their own.
    const auto screenOf = [this](int tab) {
        QWidget *content = tabContent(tab);
        auto *stack = qobject_cast<NavigationStack *>(content);
        return stack ? stack->top() : qobject_cast<ViewController *>(content);
    };
    // Ctrl+Tab from inside a tab takes the keyboard along; on the tab bar it stays there.
    // (The tab widget has already moved the keyboard off the page that was left.)
    const bool inside = m_current >= 0 && focusWidget() && focusWidget() != m_tabs->tabBar();
    if (m_current >= 0) {
        if (auto *stack = qobject_cast<NavigationStack *>(tabContent(m_current)))
            stack->disappear();
        else if (ViewController *screen = screenOf(m_current)) {
            screen->keepFocus();
            screen->viewWillDisappear();
        }
    }
    m_current = index;
    if (auto *stack = qobject_cast<NavigationStack *>(tabContent(index)))
        stack->appear();
    else if (ViewController *screen = screenOf(index))
        screen->appear();
    if (inside)
        if (ViewController *screen = screenOf(index))
            screen->takeFocus();
}

bool MainWindow::event(QEvent *event)
{
    // Back from an alert, the control with the keyboard is told again.
    if (event->type() == QEvent::WindowActivate)
        FocusAnnouncement::later(focusWidget());
    return QWidget::event(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter presses the button it was pressed on, wherever it is; a switch keeps to Space. Only
    // the button's own key counts: one passed on by a list that opened a screen is not for it.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && button && button->window() == this &&
            !button->isCheckable() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
