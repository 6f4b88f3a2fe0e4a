#pragma once

#include "MockedDaemon.h"

#include <QJsonObject>
#include <QString>

// NetworkManager stood in for by support/networkmanager_mock.py on a private bus of its own.
// It manages one Wi-Fi device, wlan0, and the air holds the networks given to add(), described as the
// simulated radio's world does.
class NetworkManagerStandIn
{
public:
    NetworkManagerStandIn();

    // A network of a simulated world: its BSSID, SSID_STR, CHANNEL, RSSI, AP_MODE, WEP and RSN_IE
    // or WPA_IE keys, and of its private part the key it takes and, with a delay, an activation
    // that does not end by itself.
    void add(const QJsonObject &network);
    // NetworkManager gone from the bus.
    void stop();

private:
    // The reply's first argument as text, where it has one.
    QString callMock(const QString &method, const QVariantList &arguments) const;

    MockedDaemon m_networkManager;
    QString m_device;
    int m_accessPoints = 0;
};
