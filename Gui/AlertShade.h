#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;

// Dims the whole window behind a dialog while it is open and keeps the dialog in its place,
// however the window is resized meanwhile: without a window manager nobody else moves it.
// Gone with the dialog.
class AlertShade : public QWidget
{
    Q_OBJECT

public:
    enum class Place
    {
        // In the window's middle.
        Centre,
        // Along the window's bottom edge over its whole width, tab bar included.
        Bottom
    };

    AlertShade(QWidget *window, QDialog *dialog, Place place);

    // Call once the dialog is open: it has its size then.
    void placeDialog();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QDialog> m_dialog;
    Place m_place;
};
