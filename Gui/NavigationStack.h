#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QToolButton;
class ViewController;

// A stack of screens under a header bar: the top screen is shown and fills the bar's left,
// centre and right slots; a pushed screen gets a back control.
class NavigationStack : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationStack(ViewController *root, QWidget *parent = nullptr);

    // A screen made for one visit is deleted once it has been popped.
    enum class Visit
    {
        Kept,
        Once
    };
    void push(ViewController *screen, Visit visit = Visit::Kept);
    void pop();
    ViewController *top() const { return m_screens.last(); }
    int depth() const { return int(m_screens.size()); }

    // The tab holding the stack was chosen or left.
    void appear();
    void disappear();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitTitle();
    void showTop();
    void fillHeader();

    QList<ViewController *> m_screens;
    QList<ViewController *> m_onceScreens;
    QStackedWidget *m_pages;
    QWidget *m_header;
    QHBoxLayout *m_left;
    QHBoxLayout *m_centre;
    QHBoxLayout *m_right;
    QToolButton *m_back;
    QLabel *m_title;
};
