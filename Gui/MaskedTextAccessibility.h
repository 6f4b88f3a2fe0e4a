#pragma once

#include <QAccessible>

// Keeps the characters of masked line edits away from assistive technology. Qt's accessible
// line edit masks the text it is asked for, but its text-change events carry the typed
// characters as they are; this update handler masks them before the desktop's accessibility
// bridge, or a handler installed before it, is told.
class MaskedTextAccessibility
{
public:
    // Once for the process; later calls do nothing.
    static void install();

private:
    static void filter(QAccessibleEvent *event);
    static void forward(QAccessibleEvent *event);

    static inline QAccessible::UpdateHandler s_previous = nullptr;
    static inline bool s_installed = false;
};
