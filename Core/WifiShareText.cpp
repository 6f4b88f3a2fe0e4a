/*
 * Maps a saved security word to a code type and writes the code's fields, passing name and pass
 * phrase through escaped() so that a separator inside them does not end the field.
 */
#include "Core/WifiShareText.h"

std::optional<WifiShareText::Security> WifiShareText::securityOf(QStringView securityWord)
{
    // WPA covers every personal mode; the phone picks WPA2 or WPA3 from what the network offers.
    if (securityWord == u"WPA" || securityWord == u"WPA2" || securityWord == u"WPA3")
        return Security::Wpa;
    if (securityWord == u"WEP")
        return Security::Wep;
    if (securityWord == u"OPEN")
        return Security::Open;
    return std::nullopt;
}

QString WifiShareText::text(Security security, const QString &ssid, const QString &passphrase, bool hidden)
{
    const QString type = security == Security::Wpa   ? QStringLiteral("WPA")
                         : security == Security::Wep ? QStringLiteral("WEP")
                                                     : QStringLiteral("nopass");
    // A WPA network "Cafe;1" with pass phrase "pw:2", not hidden, gives
    // WIFI:T:WPA;S:Cafe\;1;P:pw\:2;H:false;;
    QString code = QStringLiteral("WIFI:T:") + type + QStringLiteral(";S:") + escaped(ssid) + u';';
    if (security != Security::Open)
        code += QStringLiteral("P:") + escaped(passphrase) + u';';
    return code + QStringLiteral("H:") + (hidden ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(";;");
}

// One pass over the input, so an added backslash is not escaped again: a;b becomes a\;b and a
// single backslash becomes two.
QString WifiShareText::escaped(const QString &field)
{
    QString escaped;
    escaped.reserve(field.size());
    for (const QChar character : field) {
        if (character == u'\\' || character == u';' || character == u',' || character == u':' ||
            character == u'"')
            escaped += u'\\';
        escaped += character;
    }
    return escaped;
}
