#include "Gui/ViewController.h"

ViewController::ViewController(QWidget *parent) : QWidget(parent) {}

ViewController::~ViewController()
{
    delete m_left;
    delete m_centre;
    delete m_right;
}

void ViewController::appear()
{
    loadViewIfNeeded();
    viewWillAppear();
    viewDidAppear();
}

// The flag is set before viewDidLoad, so a nested call from there returns at once.
void ViewController::loadViewIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    viewDidLoad();
}

void ViewController::keepFocus()
{
    QWidget *focus = window()->focusWidget();
    m_keptFocus = focus && isAncestorOf(focus) ? focus : nullptr;
}

void ViewController::takeFocus()
{
    if (m_keptFocus && m_keptFocus->isVisibleTo(this) && m_keptFocus->isEnabled())
        m_keptFocus->setFocus(Qt::OtherFocusReason);
    else
        focusFirstControl();
    m_keptFocus = nullptr;
}

bool ViewController::focusFirstControl()
{
    for (QWidget *next = nextInFocusChain(); next && next != this; next = next->nextInFocusChain()) {
        if (isAncestorOf(next) && next->isVisibleTo(this) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void ViewController::replace(QPointer<QWidget> &slot, QWidget *item)
{
    // Setting the same item again must stop here, or it would be scheduled for deletion while
    // still in use.
    if (slot == item)
        return;
    if (slot)
        slot->deleteLater();
    slot = item;
    if (item) {
        item->hide();
        item->setParent(this);
    }
    emit headerItemsChanged();
}

void ViewController::setLeftItem(QWidget *item)
{
    replace(m_left, item);
}

void ViewController::setCentreItem(QWidget *item)
{
    replace(m_centre, item);
}

void ViewController::setRightItem(QWidget *item)
{
    replace(m_right, item);
}
