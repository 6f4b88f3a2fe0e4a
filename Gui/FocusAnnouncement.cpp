#include "Gui/FocusAnnouncement.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QPointer>
#include <QTimer>

void FocusAnnouncement::later(QWidget *focused)
{
    if (!focused || !QAccessible::isActive())
        return;
    QTimer::singleShot(0, focused, [widget = QPointer<QWidget>(focused)] {
        if (!widget || !widget->hasFocus())
            return;
        QAccessibleEvent event(widget, QAccessible::Focus);
        // A list's row is its child of that number: the list has one column.
        if (auto *view = qobject_cast<QAbstractItemView *>(widget.data());
            view && view->currentIndex().isValid())
            event.setChild(view->currentIndex().row());
        QAccessible::updateAccessibility(&event);
    });
}
