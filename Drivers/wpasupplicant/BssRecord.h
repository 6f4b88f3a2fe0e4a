#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// One of wpa_supplicant's BSS objects as a network record of the driver contract.
class BssRecord
{
public:
    // properties: the BSS's properties as wpa_supplicant gives them, by name.
    static QJsonObject fromProperties(const QVariantMap &properties);

    // "AA:BB:CC:DD:EE:FF" of the six bytes of a BSSID.
    static QString macOf(const QByteArray &bssid);

    // The name the SSID's bytes carry: UTF-8 where they are valid UTF-8, else every byte outside
    // printable ASCII escaped as \xNN (and a backslash doubled), so that nothing undecodable is
    // guessed at.
    static QString nameOf(const QByteArray &ssid);

    // The channel number of a centre frequency in MHz on the 2.4, 4.9, 5 or 6 GHz band; 0 off them.
    static int channelOf(uint frequency);

    // The key managements of the BSS's WPA and RSN elements, as wpa_supplicant names them
    // ("wpa-psk", "sae", "wpa-eap"...).
    static QStringList keyManagementOf(const QVariantMap &properties);
};
