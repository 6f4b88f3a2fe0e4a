#pragma once

#include "Platform/AlertRequest.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// An alert in the window: a title, a message, an optional masked entry field, an optional
// spinning indicator and buttons in index order. Window-modal, opened without a nested loop.
class AlertDialog : public QDialog
{
    Q_OBJECT

public:
    AlertDialog(const AlertRequest &request, QWidget *parent);

    QString entryText() const;
    // The message under the title; it is also what the focused button says, so that a screen
    // reader tells each step of a progress alert.
    void setMessage(const QString &message);
    // Closes the alert without an answer, as the program does with a progress alert.
    void dismiss();
    void reject() override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

signals:
    void answered(int buttonIndex);

private:
    void answer(int buttonIndex);
    static std::optional<int> defaultButtonOf(const AlertRequest &request);

    QLineEdit *m_entry = nullptr;
    QLabel *m_message = nullptr;
    QString m_title;
    std::optional<int> m_cancelButton;
    std::optional<int> m_defaultButton;
    bool m_dismissed = false;
};
