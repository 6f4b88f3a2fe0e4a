#pragma once

#include "Classes/ManualConnection.h"
#include "Core/KnownNetworkEntry.h"
#include "Core/NetworkShare.h"
#include "Gui/ViewController.h"

#include <QThreadPool>

#include <memory>
#include <variant>

class JoinOtherNetworkDialog;
class UITableViewExAppDelegate;

namespace Ui {
class SingleNetworkViewController;
}

// One network in detail: its name, MAC address, security, signal, channel, noise and status,
// filled by the network list before every display.
class SingleNetworkViewController : public ViewController
{
    Q_OBJECT

public:
    explicit SingleNetworkViewController(UITableViewExAppDelegate &delegate, QWidget *parent = nullptr);
    ~SingleNetworkViewController() override;

    struct Fields
    {
        QString title;
        QString networkName;
        QString mac;
        // The security word, as saved networks are kept under it.
        QString authentication;
        // What the network is, as the screen shows it.
        QString securityName;
        QString strength;
        QString channel;
        // Empty when the driver reports none.
        QString noise;
        QString securityStatusIcon;
        // What the picture says, in words.
        QString spokenStatus;
        // The signal as the driver gives it, in dBm, shown beside the strength figure.
        int rssiDbm = 0;
    };
    void fill(const Fields &fields);

    // The values as filled in, not as displayed: a join uses the name exactly as the air gave it.
    const Fields &fields() const { return m_fields; }

    // The connect button: an open network joins at once, a secured one asks for its pass phrase.
    void inputPWD();
    // Asks for a network by name, security and pass phrase and joins it: a hidden network of
    // the list at that MAC address, or with none given, any network.
    JoinOtherNetworkDialog *joinOther(const QString &mac);
    // The header bar's add button: forget or ignore the network.
    void showDialogActionButtons();
    // A row of the list's network taken in out of sight, for the row's menu: what is saved of
    // it is looked up as on a display, and the operations below act on it.
    void takeFromList(const Fields &fields);
    // Whether the network is a known one with a remembered pass phrase: Forget is offered then.
    bool canForget() const { return m_PasswordVal.has_value(); }
    void forgetNetwork();
    void ignoreNetwork();
    const std::optional<QString> &PasswordVal() const { return m_PasswordVal; }
    // Whether the network is a known one whose saved pass phrase joins it: Share is offered then.
    bool canShare() const { return m_sharedEntry.has_value(); }
    // The Share button: asks before the pass phrase is shown, then shows the network's code.
    void confirmShare();
    QString lastLoginLine() const;

    void viewDidAppear() override;
    void viewWillDisappear() override;

    // The join under way from this screen, if any.
    const ManualConnection &connection() const { return m_connection; }

signals:
    // A forget or an ignore changed the saved networks: the list shows them anew.
    void savedNetworksChanged();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The remembered pass phrase and the last login of a known network, looked up by exact MAC text.
    void getKnownNetworkDataIf(const ManualConnection::Network &shown);
    // The pass-phrase prompt, naming the network, its field holding `text`.
    void askForPassphrase(const QString &text);
    // The answer of the pass-phrase prompt and of the outcome alerts.
    void promptAnswered(int buttonIndex);
    void sheetAnswered(const QString &buttonText);
    void updateDatabase(const QString &mac, QStringView action);
    // Whether the network shown is the joined access point, said in words with a way to leave it.
    void showConnectionState();
    void disconnectNetwork();
    ManualConnection::Network network() const;
    void showShareButton();
    // Reads the pass phrase afresh away from the window's thread and shows the code made of it.
    void share();
    void shareReady(const QString &mac, const std::variant<NetworkShare, NetworkShare::Refusal> &share);

    std::unique_ptr<Ui::SingleNetworkViewController> m_ui;
    Fields m_fields;
    ManualConnection m_connection;
    std::optional<QString> m_PasswordVal;
    // The name a known hidden network was saved under; the scan gives none.
    std::optional<QString> m_knownName;
    std::shared_ptr<Alert> m_prompt;
    // The known entry Share hands on, when its pass phrase joins it.
    std::optional<KnownNetworkEntry> m_sharedEntry;
    UITableViewExAppDelegate &m_delegate;
    // Last, so that it is gone first: the screen waits for a read under way before it goes.
    QThreadPool m_credentialReads;
};
