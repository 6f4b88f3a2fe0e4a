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
        // A masked field comes with a switch that shows its text, off each time it opens.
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
    // The button Enter presses when no button has the keyboard (a lone button, a sheet's cancel
    // button, and the cancel button of others, are that already when none is named).
    std::optional<int> defaultButton;
    std::optional<EntryField> entryField;
    // Frame of a spinning activity indicator inside the alert, when it has one.
    std::optional<QRect> activityIndicator;
};
