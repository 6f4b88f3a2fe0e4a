#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// A network block of wpa_supplicant's: the settings AddNetwork is given for a network, and how
// one of its blocks is recognised as that network's.
//
// Values go as wpa_supplicant's D-Bus interface takes them: a string for a text value, which it
// quotes itself, and bytes for a value it is to take as hex (an SSID, a raw key).
class NetworkBlock
{
public:
    enum class Security
    {
        Open,
        Wep,
        Personal,      // WPA or WPA2 with a pre-shared key
        PersonalOrSae, // WPA2 and WPA3 side by side
        Sae,           // WPA3
        Owe,           // open, with opportunistic encryption
        Enterprise     // 802.1X
    };

    // From a BSS's properties (Privacy, WPA and RSN).
    static Security securityOf(const QVariantMap &bssProperties);
    static bool needsKey(Security security);

    // Whether wpa_supplicant would take the key for the network at all: a pass phrase of 8 to 63
    // bytes or 64 hex digits for a pre-shared key; 5, 13 or 16 characters or 10, 26 or 32 hex
    // digits for WEP.
    static bool acceptsKey(Security security, const QString &key);

    // AddNetwork's argument. It holds the key: never to be logged.
    static QVariantMap settingsFor(const QByteArray &ssid, Security security,
                                   const std::optional<QString> &key, bool hidden, bool adHoc);

    // Whether a block, by its Properties, is one for this SSID with this key management (for
    // enterprise sign-in, any of 802.1X's).
    static bool isFor(const QVariantMap &blockProperties, const QByteArray &ssid, Security security);

    // The SSID of a block's "ssid" property: a quoted string, or hex digits.
    static std::optional<QByteArray> ssidOf(const QString &value);

private:
    static QString keyManagementOf(Security security);
};
