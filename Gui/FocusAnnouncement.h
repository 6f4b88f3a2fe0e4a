#pragma once

class QWidget;

// Tells a screen reader again where the keyboard is. It takes a focus event only from the active
// window, and hears only "list" when a list takes the keyboard back: after an alert closes, or
// when a window or a list gets the keyboard back, the control (or the list's row) is told anew,
// once the event at hand is over.
class FocusAnnouncement
{
public:
    static void later(QWidget *focused);
};
