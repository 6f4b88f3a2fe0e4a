#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class NavigationStack;
class QLabel;
class QTabWidget;
class RootViewController;
class SetupViewController;
class UITableViewExAppDelegate;
struct DatabaseError;

// The only window: the four tabs, home and setup each in a navigation stack of their own.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    MainWindow(UITableViewExAppDelegate &delegate, bool simulated, QWidget *parent = nullptr);
    ~MainWindow() override;

    RootViewController *rootViewController() const { return m_root; }
    // The simulated radio's world, as the notice at the top names it; empty for the demo world.
    void setSimulatedWorld(const QString &worldFile);
    // Which driver is in use and why, in a line at the top; hidden while empty.
    void setDriverReason(const QString &reason);
    QLabel *driverNotice() const { return m_driverNotice; }
    // The setup tab's root, built now if its tab has not been chosen yet.
    SetupViewController *setupViewController();
    QTabWidget *tabs() const { return m_tabs; }
    // The latest failure of the database file, at the top until the window closes; hidden
    // while there has been none.
    QLabel *databaseNotice() const { return m_databaseNotice; }
    // What a tab shows: a navigation stack or a screen, built the first time it is asked for.
    QWidget *tabContent(int tab);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tab
    {
        QWidget *page;
        std::function<QWidget *()> make;
        QWidget *content = nullptr;
    };

    bool m_iconAsked = false;

    void addTab(const char *image, const char *titleKey, std::function<QWidget *()> make);
    void tabChosen(int index);
    void showDatabaseError(const DatabaseError &error);

    QTabWidget *m_tabs;
    UITableViewExAppDelegate &m_delegate;
    QLabel *m_simulationNotice = nullptr;
    QLabel *m_driverNotice;
    QLabel *m_databaseNotice;
    RootViewController *m_root;
    SetupViewController *m_setupRoot = nullptr;
    QList<Tab> m_tabContents;
    int m_current = -1;
};
