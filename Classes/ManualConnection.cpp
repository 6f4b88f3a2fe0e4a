#include "Classes/ManualConnection.h"

#include "Classes/UITableViewExAppDelegate.h"
#include "Core/ConnectionAlerts.h"
#include "Core/StoredDate.h"
#include "Core/WirelessDriver.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/RunLoop.h"

ManualConnection::ManualConnection(UITableViewExAppDelegate &delegate) : m_delegate(delegate) {}

int ManualConnection::ConnectToNetwork(UITableViewExAppDelegate &delegate, const QString &name,
                                       const std::optional<QString> &passphrase)
{
    delegate.setConnectedSSID(std::nullopt);
    WirelessDriver driver(delegate.platform().driverLibrary);
    for (const QJsonValue &value : driver.scan().value_or(QJsonArray())) {
        const QJsonObject network = value.toObject();
        const auto found = network.constFind(QLatin1String("SSID_STR"));
        if (found != network.constEnd() && found->toString() == name)
            return driver.associate(network, passphrase);
    }
    return notInScan;
}

void ManualConnection::connect(const Network &network, const std::optional<QString> &passphrase,
                               AlertPresenter::Receiver outcomeReceiver)
{
    const bool open = network.security == u"OPEN";
    const std::optional<QString> given = open ? std::nullopt : passphrase;
    m_CONNECT_RESULT = ConnectToNetwork(m_delegate, network.name, given);
    if (m_CONNECT_RESULT != 0) {
        messageDisplay(network, given, outcomeReceiver);
        return;
    }
    m_progressAlert = m_delegate.platform().alerts.show(
        ConnectionAlerts::progress(localizedString("connectionStatusTitleMsgKey")), [](int) {});
    m_outcomePending = true;
    m_delegate.platform().runLoop.after(open ? 4.0 : 5.0, [this, network, given, outcomeReceiver] {
        messageDisplay(network, given, outcomeReceiver);
    });
}

void ManualConnection::messageDisplay(const Network &network, const std::optional<QString> &passphrase,
                                      const AlertPresenter::Receiver &outcomeReceiver)
{
    m_outcomePending = false;
    AlertRequest outcome;
    if (m_CONNECT_RESULT != 0) {
        m_online = false;
        outcome = ConnectionAlerts::outcome(m_CONNECT_RESULT == -6    ? "timeoutMsgKey"
                                            : m_CONNECT_RESULT == -26 ? "authenticationFailMsgKey"
                                                                      : "connectFailMsgKey",
                                            "CancelButtonKey");
    } else {
        m_online = m_delegate.ConnectionReachability();
        if (m_progressAlert)
            m_progressAlert->dismiss(0);
        m_progressAlert.reset();
        if (m_online) {
            m_delegate.setConnectedSSID(network.name);
            m_delegate.setConnectionStatus(QStringLiteral("YES"));
        }
        outcome = ConnectionAlerts::outcome(m_online ? "connectSuccessMsgKey" : "internetAccessErrorMsgKey",
                                            "OkButtonKey");
    }
    m_delegate.platform().alerts.show(outcome, outcomeReceiver);
    if (m_CONNECT_RESULT == 0 && m_delegate.currentSettings().save_password_flg() == 1)
        savePassword(network, passphrase);
    m_CONNECT_RESULT = notInScan;
}

void ManualConnection::savePassword(const Network &network, const std::optional<QString> &passphrase)
{
    m_delegate.savedNetworks().replaceKnown(network.mac, network.name, network.security, passphrase,
                                            StoredDate::text(m_delegate.platform().runLoop.now()));
}
