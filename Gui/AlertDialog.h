#pragma once

#include "Platform/AlertRequest.h"

#include <QDialog>

class QLineEdit;

// An alert in the window: a title, a message, an optional masked entry field, an optional
// spinning indicator and buttons in index order. Window-modal, opened without a nested loop.
class AlertDialog : public QDialog
{
    Q_OBJECT

public:
    AlertDialog(const AlertRequest &request, QWidget *parent);

    QString entryText() const;

signals:
    void answered(int buttonIndex);

private:
    QLineEdit *m_entry = nullptr;
};
