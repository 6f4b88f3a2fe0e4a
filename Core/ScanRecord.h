#pragma once

#include "Core/ChannelSpan.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One network of a driver's scan, read once into typed fields. The driver's own dictionary is
// kept beside them: a join hands the driver the network exactly as its scan gave it.
struct ScanRecord
{
    QJsonObject dictionary;
    // As the driver gives it, letter case included; empty when it gives none.
    QString BSSID;
    // The name; none for a hidden network.
    std::optional<QString> SSID_STR;
    int RSSI = 0;
    int CHANNEL = 0;
    int NOISE = 0;
    // Where in the air the network is: its band, channel and width.
    ChannelSpan span;
    int AP_MODE = 0;
    // "WEP", "WPA", "WPA2" or "OPEN", by the first rule that applies to the driver's keys.
    QString securityWord;
    // What the network is, for people to read: the security word, or where the driver says how
    // the network authenticates (KEY_MGMT), "WPA3", "WPA2/WPA3", "WPA2 Enterprise", "OWE"...
    QString securityName;

    static ScanRecord fromDictionary(const QJsonObject &dictionary);

    // The MAC address as saved networks are matched and kept: upper case.
    const QString &mac() const { return m_mac; }
    bool isOpen() const { return securityWord == u"OPEN"; }
    bool isAdHoc() const { return AP_MODE == 1; }
    // The name, or "[hidden]" when the driver gives none.
    QString displayName() const { return SSID_STR.value_or(QStringLiteral("[hidden]")); }
    // The record under a name of its own: a hidden network's, to be joined under the name a
    // person gave it.
    ScanRecord named(const QString &name) const;

private:
    // Made once: a scan matches every record against the saved lists more than once.
    QString m_mac;
};
