#pragma once

#include <QWidget>

// Says a short text to a screen reader without moving the keyboard: a notification that shows
// itself anew for each text, which a screen reader reads after what it is saying. Not drawn.
class PoliteAnnouncement : public QWidget
{
    Q_OBJECT

public:
    explicit PoliteAnnouncement(QWidget *parent = nullptr);

    void announce(const QString &text);
};
