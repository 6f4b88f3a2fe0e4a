#pragma once

#include "Classes/ManualConnection.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class JoinOtherNetworkDialog;
}

// Asks for a network by hand: its name, its security and its pass phrase, for a hidden network
// (at the MAC address given, when it is one of the list's) or one out of the list. Opened
// without a nested loop; `joinAsked` tells what to join.
class JoinOtherNetworkDialog : public QDialog
{
    Q_OBJECT

public:
    JoinOtherNetworkDialog(const QString &mac, QWidget *parent);
    ~JoinOtherNetworkDialog() override;

    // The security words offered, in order, as the saved networks keep them.
    static QStringList securityWords();

    // The fields as a hidden network of the list has them: its security from the scan, and its
    // name and pass phrase once it is known. A security not offered leaves the choice as it is.
    void fill(const QString &name, const QString &security, const QString &passphrase);

    ManualConnection::Network network() const;
    // None for an open network.
    std::optional<QString> passphrase() const;

signals:
    void joinAsked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateFields();

    std::unique_ptr<Ui::JoinOtherNetworkDialog> m_ui;
    QString m_mac;
};
