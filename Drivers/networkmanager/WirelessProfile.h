#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariantMap>

// A connection profile's settings, section by section, as NetworkManager keeps them.
using ConnectionSettings = QMap<QString, QVariantMap>;

// The connection profiles a join makes or changes: one network name, and its key when the
// network is secured.
class WirelessProfile
{
public:
    enum class Security
    {
        Open,
        Wep,
        WpaPersonal,
        WpaPersonalSaeOnly,
        Enterprise,
        // Enhanced open: encrypted, with no key to give.
        Owe
    };

    // From an access point's Flags, WpaFlags and RsnFlags.
    static Security securityOf(uint flags, uint wpaFlags, uint rsnFlags);

    // Whether a join gives such a network a key of its own.
    static bool takesKey(Security security);

    // Whether NetworkManager takes the pass phrase as a key for such a network: it refuses a
    // profile whose key is too short or too long, and a WEP key of no length access points take.
    // WPA3's SAE takes a pass phrase of any length.
    static bool acceptsKey(Security security, const QString &passphrase);

    // The least NetworkManager needs to join: the name, the mode, and the key of a secured network.
    static ConnectionSettings forNetwork(const QByteArray &ssid, bool adHoc, Security security,
                                         const QString &passphrase);

    // Puts a key into a profile, for NetworkManager itself to keep: a secret agent may not be
    // there to give it when it is needed.
    static void setKey(ConnectionSettings &settings, Security security, const QString &passphrase);

    // Marks the network as hidden: NetworkManager then asks for it by name, which a hidden
    // network answers.
    static void setHidden(ConnectionSettings &settings);
    static bool isHidden(const ConnectionSettings &settings);

    // Whether NetworkManager itself stores the profile's key (rather than a secret agent, or nobody).
    static bool keepsKey(const ConnectionSettings &settings, Security security);

    // A Wi-Fi profile for this name that may be used on the interface.
    static bool isFor(const ConnectionSettings &settings, const QByteArray &ssid,
                      const QString &interfaceName);

    static const QString wirelessSecurity;
};
