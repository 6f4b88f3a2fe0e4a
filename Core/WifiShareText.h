#pragma once

#include <QString>

#include <optional>

// The text of the Wi-Fi QR code phones join from: WIFI:T:<type>;S:<name>;P:<pass phrase>;H:<hidden>;;
class WifiShareText
{
public:
    enum class Security
    {
        Wpa,
        Wep,
        Open
    };

    // The code's type for one of the security words networks are saved under; nothing for one
    // a pass phrase alone does not join (an enterprise network's, or a word not ours).
    static std::optional<Security> securityOf(QStringView securityWord);

    // An open network's code has no pass phrase field.
    static QString text(Security security, const QString &ssid, const QString &passphrase, bool hidden);

    // The name or pass phrase with the field syntax's characters taken literally.
    static QString escaped(const QString &field);
};
