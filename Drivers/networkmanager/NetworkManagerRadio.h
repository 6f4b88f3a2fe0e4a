#pragma once

#include "ActivationWatch.h"
#include "NetworkManagerBus.h"
#include "WirelessProfile.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The Wi-Fi device of NetworkManager that the driver handle is bound to, scanned and joined
// over NetworkManager's D-Bus interface.
//
// "en0" means the device named by ZORVI_WIFI_DEVICE (an interface name such as wlan0), else the
// first Wi-Fi device NetworkManager lists; any other name is taken as an interface name.
class NetworkManagerRadio
{
public:
    void bind(const QString &interfaceName);

    // The access points NetworkManager knows now, in its order; no list without a Wi-Fi device.
    // A fresh scan is asked for on the way, for the next call to find.
    std::optional<QByteArray> scan();

    // The driver's result code, once the attempt is over.
    int associate(const QByteArray &network, const char *passphrase);

private:
    struct AccessPoint
    {
        QString path;
        QVariantMap properties;
    };
    struct Profile
    {
        QString path;
        ConnectionSettings settings;
    };

    std::optional<QList<AccessPoint>> accessPoints() const;
    std::optional<AccessPoint> accessPointFor(const QJsonObject &network) const;
    std::optional<Profile> profileFor(const QByteArray &ssid) const;
    // The profile's settings with its key, to put back after a failed attempt with another key.
    std::optional<ConnectionSettings> withKey(const Profile &profile) const;
    int join(const QJsonObject &network, const std::optional<QString> &passphrase) const;
    int activate(const QDBusMessage &reply, int activeConnectionIndex, ActivationWatch &watch) const;

    NetworkManagerBus m_bus;
    QString m_devicePath;
    QString m_interfaceName;
};
