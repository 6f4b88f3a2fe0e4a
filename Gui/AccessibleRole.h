#pragma once

#include <QAccessibleWidget>

// Tells assistive technology what every widget of the class is, for a widget of ours that Qt
// knows only as a plain widget. Installed once, on the first call.
template <typename Widget, QAccessible::Role role> void useAccessibleRole()
{
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory([](const QString &, QObject *object) -> QAccessibleInterface * {
             auto *widget = qobject_cast<Widget *>(object);
             return widget ? new QAccessibleWidget(widget, role) : nullptr;
         }),
         true);
}
