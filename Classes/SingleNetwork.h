#pragma once

#include "Core/ChannelSpan.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>
#include <variant>

// One access point of a scan, as the network list shows it. Never changed once built.
class SingleNetwork
{
public:
    SingleNetwork(const QString &name, const QString &BSSID, const QString &security,
                  const QString &securityName, int RSSI, int CHANNEL, int AP_MODE, int NOISE,
                  int network_type_flg, std::optional<ChannelSpan> span = std::nullopt);

    const QString &SSID() const { return m_SSID_STR; }
    const QString &SSID_STR() const { return m_SSID_STR; }
    const QString &BSSID() const { return m_BSSID; }
    // The security word, despite the name.
    const QString &OPEN_NETWORK() const { return m_OPEN_NETWORK; }
    // What the network is, for people to read (ScanRecord::securityName).
    const QString &securityName() const { return m_securityName; }
    // A security word or name as the list and the detail show it: an open network's in the
    // user's language, the others' (WPA2, WEP) as they are everywhere.
    static QString shownSecurity(const QString &security);
    int RSSI() const { return m_RSSI; }
    int CHANNEL() const { return m_CHANNEL; }
    int AP_MODE() const { return m_AP_MODE; }
    int NOISE() const { return m_NOISE; }
    // 0 known secured, 1 known open, 2 other open, 3 other secured.
    int network_type_flg() const { return m_network_type_flg; }

    // Band, channel and width; a record built without one takes CHANNEL at the default width.
    const ChannelSpan &span() const { return m_span; }

    bool isAdHoc() const { return m_AP_MODE == 1; }
    bool isKnown() const { return m_network_type_flg <= 1; }

    // Every field on one line, the name made safe to print.
    QString printable() const;
    // Every field under its own name, in a fixed order.
    using Field = std::pair<QStringView, std::variant<QStringView, int>>;
    std::array<Field, 9> fields() const;

private:
    QString m_SSID_STR;
    QString m_BSSID;
    QString m_OPEN_NETWORK;
    QString m_securityName;
    int m_RSSI;
    int m_CHANNEL;
    int m_AP_MODE;
    int m_NOISE;
    int m_network_type_flg;
    ChannelSpan m_span;
};
