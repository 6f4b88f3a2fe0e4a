/*
 * Builds the window's tabs and tells each screen when it comes into view or leaves it. Tab changes
 * and the window's first show both end in tabChosen, which speaks to the tab being left and then
 * to the one arriving. A tab's widget is either a navigation stack, which passes the call to its
 * top screen, or a plain screen that is called directly. The index of the tab last announced is
 * the state that links one change to the next.
 */
#include "Gui/MainWindow.h"

#include "Classes/AboutViewController.h"
#include "Classes/HelpViewController.h"
#include "Classes/RootViewController.h"
#include "Classes/SetupViewController.h"
#include "Gui/NavigationStack.h"
#include "Gui/ViewController.h"
#include "Platform/LocalizedStringTable.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

MainWindow::MainWindow(UITableViewExAppDelegate &delegate, bool simulated, QWidget *parent)
    : QWidget(parent), m_tabs(new QTabWidget(this)), m_root(new RootViewController(delegate))
{
    setWindowTitle(simulated ? QStringLiteral("Zorvi (simulated radio)") : QStringLiteral("Zorvi"));
    setWindowIcon(QIcon(QStringLiteral(":/images/zorvi.png")));
    resize(360, 640);
    setMinimumSize(320, 480);

    m_home = new NavigationStack(m_root);
    m_setupRoot = new SetupViewController(delegate);
    m_setup = new NavigationStack(m_setupRoot);

    m_tabs->setObjectName(QStringLiteral("TabBar"));
    m_tabs->setTabPosition(QTabWidget::South);
    m_tabs->setDocumentMode(true);
    // The tabs share the whole width, as a phone's tab bar does.
    m_tabs->tabBar()->setExpanding(true);
    m_tabs->setIconSize(QSize(24, 24));
    m_tabs->addTab(m_home, QIcon(QStringLiteral(":/images/tab_home.png")), localizedString("homeKey"));
    m_tabs->addTab(m_setup, QIcon(QStringLiteral(":/images/tab_setup.png")), localizedString("setupKey"));
    m_tabs->addTab(new HelpViewController(delegate), QIcon(QStringLiteral(":/images/tab_help.png")),
                   localizedString("helpKey"));
    m_tabs->addTab(new AboutViewController(delegate), QIcon(QStringLiteral(":/images/tab_about.png")),
                   localizedString("aboutKey"));
    // Connected only after the tabs are in: adding the first tab to an empty QTabWidget makes it
    // current and emits currentChanged, which would make a screen appear before the window is
    // shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::tabChosen);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (simulated) {
        auto *banner = new QLabel(QStringLiteral("Simulated radio: demo world · Ctrl+Shift+S to shake"));
        banner->setObjectName(QStringLiteral("SimulationNotice"));
        banner->setAlignment(Qt::AlignCenter);
        banner->setWordWrap(true);
        layout->addWidget(banner);
    }
    layout->addWidget(m_tabs);
    if (simulated) {
        // A jolt well past the shake threshold, through the same path as the accelerometer's samples.
        auto *shake = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
        connect(shake, &QShortcut::activated, this, [this] { m_root->accelerometerSample(3.0, -2.0, 0.0); });
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Still -1 only before the first tab has been announced. Showing the window again after it was
    // hidden therefore doesn't announce the same tab twice.
    if (m_current < 0)
        tabChosen(m_tabs->currentIndex());
}

void MainWindow::tabChosen(int index)
{
    const auto stackAt = [this](int tab) { return qobject_cast<NavigationStack *>(m_tabs->widget(tab)); };
    // Help and about are screens of their own, without a navigation stack.
    const auto screenAt = [this](int tab) { return qobject_cast<ViewController *>(m_tabs->widget(tab)); };
    // Nothing is left on the first call, when the index is -1. Afterwards the old tab hears of its
    // leaving before the new one appears.
    if (m_current >= 0) {
        if (NavigationStack *leaving = stackAt(m_current))
            leaving->disappear();
        else if (ViewController *leavingScreen = screenAt(m_current))
            leavingScreen->viewWillDisappear();
    }
    // Set before the arriving screen runs its code, so that a tab change made from there finds the
    // right tab to leave.
    m_current = index;
    if (NavigationStack *arriving = stackAt(index))
        arriving->appear();
    else if (ViewController *arrivingScreen = screenAt(index))
        arrivingScreen->appear();
}
