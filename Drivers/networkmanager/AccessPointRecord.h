#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// One of NetworkManager's access points as a network record of the driver contract.
class AccessPointRecord
{
public:
    // properties: the access point's properties as NetworkManager gives them, by name.
    static QJsonObject fromProperties(const QVariantMap &properties);
    // The same record as compact JSON text, appended to `json`: a scan writes hundreds of them,
    // each without making an object of it first.
    static void appendJson(QByteArray &json, const QVariantMap &properties);

    // The channel number of a centre frequency in MHz on the 2.4, 4.9, 5 or 6 GHz band; 0 off them.
    static int channelOf(uint frequency);

    // NetworkManager's signal quality in percent back to dBm, linearly: 0 % is -100 dBm, 100 % is
    // -20 dBm.
    static int rssiOf(uint strength);

    // The name carried by the SSID's bytes: UTF-8 where they are UTF-8, else one character per
    // byte (Latin-1, the common legacy encoding), so that distinct names stay distinct.
    static QString nameOf(const QByteArray &ssid);
};
