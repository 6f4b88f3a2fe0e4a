#pragma once

#include <QPointer>
#include <QWidget>

class NavigationStack;

// A screen: a widget with the items it puts in the header bar while it is on top, told when it
// appears and disappears.
class ViewController : public QWidget
{
    Q_OBJECT

public:
    explicit ViewController(QWidget *parent = nullptr);
    // The header bar borrows the items; they go with the screen.
    ~ViewController() override;

    // Header bar items; each may be null. Without a left item a pushed screen gets a back button.
    QWidget *leftItem() const { return m_left; }
    QWidget *centreItem() const { return m_centre; }
    QWidget *rightItem() const { return m_right; }

    NavigationStack *navigationStack() const { return m_navigationStack; }
    void setNavigationStack(NavigationStack *stack) { m_navigationStack = stack; }

    // The screen comes into view: loaded the first time, then told that it will and did appear.
    void appear();
    // Screens made before they are first needed fill themselves in here, once.
    void loadViewIfNeeded();

    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}

    // The screen is left with the keyboard on one of its controls: takeFocus goes back there.
    void keepFocus();
    // The keyboard comes back to the screen: to the control it was on, or else to the first one.
    void takeFocus();
    // The keyboard goes to the screen's first control; false when it has none.
    virtual bool focusFirstControl();

signals:
    void headerItemsChanged();

protected:
    virtual void viewDidLoad() {}

    // The screen keeps ownership while an item is not shown; the header bar borrows it.
    void setLeftItem(QWidget *item);
    void setCentreItem(QWidget *item);
    void setRightItem(QWidget *item);

private:
    void replace(QPointer<QWidget> &slot, QWidget *item);

    QPointer<QWidget> m_left;
    QPointer<QWidget> m_centre;
    QPointer<QWidget> m_right;
    NavigationStack *m_navigationStack = nullptr;
    bool m_loaded = false;
    QPointer<QWidget> m_keptFocus;
};
