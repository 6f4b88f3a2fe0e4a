#pragma once

#include "Platform/AlertPresenter.h"

#include <QString>

#include <memory>
#include <optional>

class UITableViewExAppDelegate;

// A join by hand of the network a person chose: the driver's join, the progress alert, and the
// outcome step some seconds later, as the detail screen and `zorvi join` both run it.
class ManualConnection
{
public:
    // The network as it is shown: its name, its MAC address upper-cased, its security word.
    struct Network
    {
        QString name;
        QString mac;
        QString security;
    };

    static constexpr int notInScan = 1000;

    explicit ManualConnection(UITableViewExAppDelegate &delegate);

    // Joins the first network of a fresh scan that bears the name exactly; notInScan when none.
    static int ConnectToNetwork(UITableViewExAppDelegate &delegate, const QString &name,
                                const std::optional<QString> &passphrase);

    // Joins the network; the outcome alert answers to the receiver. An open network gets no
    // pass phrase, whatever is given.
    void connect(const Network &network, const std::optional<QString> &passphrase,
                 AlertPresenter::Receiver outcomeReceiver);

    int CONNECT_RESULT() const { return m_CONNECT_RESULT; }
    bool outcomePending() const { return m_outcomePending; }
    // Whether the latest join passed the internet check.
    bool online() const { return m_online; }

private:
    void messageDisplay(const Network &network, const std::optional<QString> &passphrase,
                        const AlertPresenter::Receiver &outcomeReceiver);
    void savePassword(const Network &network, const std::optional<QString> &passphrase);

    UITableViewExAppDelegate &m_delegate;
    int m_CONNECT_RESULT = 0;
    bool m_outcomePending = false;
    bool m_online = false;
    std::shared_ptr<Alert> m_progressAlert;
};
