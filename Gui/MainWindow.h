#pragma once

#include <QWidget>

class NavigationStack;
class QTabWidget;
class RootViewController;
class UITableViewExAppDelegate;

// The only window: the four tabs, home and setup each in a navigation stack of their own.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    MainWindow(UITableViewExAppDelegate &delegate, bool simulated, QWidget *parent = nullptr);

    RootViewController *rootViewController() const { return m_root; }
    QTabWidget *tabs() const { return m_tabs; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tabChosen(int index);

    QTabWidget *m_tabs;
    RootViewController *m_root;
    NavigationStack *m_home;
    NavigationStack *m_setup;
    int m_current = -1;
};
