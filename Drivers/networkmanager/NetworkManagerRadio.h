#pragma once

#include "ActivationWatch.h"
#include "NetworkManagerBus.h"
#include "WirelessProfile.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <optional>

// The Wi-Fi device of NetworkManager that the driver handle is bound to, scanned and joined
// over NetworkManager's D-Bus interface.
//
// "en0" means the Wi-Fi device named by ZORVI_WIFI_INTERFACE (an interface name such as wlan0),
// else the one with an active connection, else the first NetworkManager manages and can use
// (state disconnected or further); any other name is taken as an interface name.
class NetworkManagerRadio
{
public:
    void bind(const QString &interfaceName);

    // The access points NetworkManager knows now, in its order; no list without a Wi-Fi device.
    // A fresh scan is asked for on the way, for the next call to find.
    std::optional<QByteArray> scan();

    // Once the attempt is over. A cancelled attempt ends as a failed one: the activation is
    // ended, and the profile left as it was.
    JoinResult associate(const QByteArray &network, const char *passphrase);

    // Safe from any thread: the join notices within one poll of its watch.
    void cancel();

    // The record of the device's active access point, as a scan gives it, from the key exchange
    // on; none when it is on none. A join under way is waited for briefly, to where it gets.
    std::optional<QByteArray> currentNetwork();

    // 0 once the device is joined to nothing.
    int disconnect() const;

    // Why the last scan gave no list: NetworkManager not answering, Wi-Fi off, no device to use.
    std::optional<QString> lastError() const;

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

    // NetworkManager's objects read anew; false, with the reason kept, when it does not answer.
    bool readObjects();
    // Whether the objects are as they are now, read anew after a join; false without a device.
    bool objectsNow();
    QVariantMap propertiesOf(const QString &path, const QString &interface) const;
    // The access points of the device, in NetworkManager's order.
    QList<AccessPoint> accessPoints() const;
    std::optional<AccessPoint> accessPointFor(const QJsonObject &network) const;
    std::optional<Profile> profileFor(const QByteArray &ssid) const;
    // The profile's settings with its key, to put back after a failed attempt with another key;
    // none when the key cannot be read.
    std::optional<ConnectionSettings> withKey(const Profile &profile) const;
    JoinResult join(const QJsonObject &network, const std::optional<QString> &passphrase);
    JoinResult activate(const std::optional<QDBusMessage> &reply, int activeConnectionIndex,
                        ActivationWatch &watch, ActivationWatch::Key key) const;
    // For a call NetworkManager refused.
    static JoinResult codeForRefusal(const QDBusMessage &reply);

    NetworkManagerBus m_bus;
    // NetworkManager's objects as they were when the handle was bound.
    NetworkManagerBus::ManagedObjects m_objects;
    // An operation's calls follow each other at once; a join alone changes what they read.
    bool m_objectsCurrent = false;
    QString m_devicePath;
    QString m_interfaceName;
    std::optional<QString> m_lastError;
    std::atomic<bool> m_cancelRequested = false;
};
