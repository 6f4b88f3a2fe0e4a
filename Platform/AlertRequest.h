#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// What an alert shows. Texts are plain text everywhere, whatever they hold.
struct AlertRequest
{
    struct EntryField
    {
        QString text;
        QString placeholder;
        bool masked = true;
        QRect frame;
    };

    QString title;
    QString message;
    // In index order; an alert without buttons is closed only by the program.
    QStringList buttons;
    std::optional<EntryField> entryField;
    // Frame of a spinning activity indicator inside the alert, when it has one.
    std::optional<QRect> activityIndicator;
};
