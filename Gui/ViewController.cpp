/*
 * Runs a screen's lifecycle and its three header slots. Each setter goes through replace, which
 * disposes of the old item, adopts the new one and signals the change.
 */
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
