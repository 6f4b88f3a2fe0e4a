#pragma once

#include <QWidget>

class NavigationStack;
class QTabWidget;
class RootViewController;
class SetupViewController;
class UITableViewExAppDelegate;

// The only window: the four tabs, home and setup each in a navigation stack of their own.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    MainWindow(UITableViewExAppDelegate &delegate, bool simulated, QWidget *parent = nullptr);

    RootViewController *rootViewController() const { return m_root; }
    SetupViewController *setupViewController() const { return m_setupRoot; }
    QTabWidget *tabs() const { return m_tabs; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tabChosen(int index);

    QTabWidget *m_tabs;
    RootViewController *m_root;
    NavigationStack *m_home;
    NavigationStack *m_setup;
    SetupViewController *m_setupRoot;
    int m_current = -1;
};
