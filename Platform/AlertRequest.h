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

    // An alert in the middle of the window, or an action sheet: a column of choices over the
    // whole window, one of them destructive and the last one the cancel button.
    enum class Style
    {
        Alert,
        ActionSheet
    };

    Style style = Style::Alert;
    QString title;
    QString message;
    // In index order; an alert without buttons is closed only by the program.
    QStringList buttons;
    // For an action sheet: the button drawn as destructive, and the one that cancels (Escape).
    std::optional<int> destructiveButton;
    std::optional<int> cancelButton;
    std::optional<EntryField> entryField;
    // Frame of a spinning activity indicator inside the alert, when it has one.
    std::optional<QRect> activityIndicator;
};
