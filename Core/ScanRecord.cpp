/*
 * Turns one network of a driver's scan into a ScanRecord. fromDictionary() copies the plain
 * values, then derives the security word from the keys present and the readable security name from
 * that word and KEY_MGMT. named() changes the dictionary and reads it again, so the fields and the
 * dictionary agree.
 */
#include "Core/ScanRecord.h"

#include <QJsonArray>

namespace {

// The order decides: a network with both WPA_IE and RSN_IE is "WPA". WEP counts by its value, so a
// false one falls through, while the other two count by being there.
QString securityWordOf(const QJsonObject &dictionary)
{
    if (dictionary.value(QLatin1String("WEP")).toBool())
        return QStringLiteral("WEP");
    if (dictionary.contains(QLatin1String("WPA_IE")))
        return QStringLiteral("WPA");
    if (dictionary.contains(QLatin1String("RSN_IE")))
        return QStringLiteral("WPA2");
    return QStringLiteral("OPEN");
}

// KEY_MGMT: the key management suites the network offers, as a driver may add them: "PSK",
// "SAE", "802.1X", "SUITE-B-192", "OWE".
QString securityNameOf(const QJsonObject &dictionary, const QString &word)
{
    const QJsonValue suites = dictionary.value(QLatin1String("KEY_MGMT"));
    if (!suites.isArray())
        return word;
    bool suiteB = false;
    bool enterprise = false;
    bool sae = false;
    bool psk = false;
    bool owe = false;
    // All suites are read before one is chosen, so their order does not matter: "SAE" and "PSK"
    // give "WPA2/WPA3" either way round. With "802.1X" among them, a "WPA2" network becomes "WPA2
    // Enterprise".
    for (const QJsonValue &suite : suites.toArray()) {
        const QString name = suite.toString();
        suiteB = suiteB || name == u"SUITE-B-192";
        enterprise = enterprise || name == u"802.1X";
        sae = sae || name == u"SAE";
        psk = psk || name == u"PSK";
        owe = owe || name == u"OWE";
    }
    if (suiteB)
        return QStringLiteral("WPA3 Enterprise");
    if (enterprise)
        return word + QStringLiteral(" Enterprise");
    if (sae)
        return psk ? QStringLiteral("WPA2/WPA3") : QStringLiteral("WPA3");
    if (owe)
        return QStringLiteral("OWE");
    return word;
}

} // namespace

ScanRecord ScanRecord::fromDictionary(const QJsonObject &dictionary)
{
    ScanRecord record;
    record.dictionary = dictionary;
    record.BSSID = dictionary.value(QLatin1String("BSSID")).toString();
    record.m_mac = record.BSSID.toUpper();
    // A missing key leaves the name unset, which marks the network as hidden.
    if (const auto name = dictionary.constFind(QLatin1String("SSID_STR")); name != dictionary.constEnd())
        record.SSID_STR = name->toString();
    // Missing or non-numeric values read as 0.
    record.RSSI = dictionary.value(QLatin1String("RSSI")).toInt();
    record.CHANNEL = dictionary.value(QLatin1String("CHANNEL")).toInt();
    record.span = ChannelSpan::fromDictionary(dictionary);
    record.NOISE = dictionary.value(QLatin1String("NOISE")).toInt();
    record.AP_MODE = dictionary.value(QLatin1String("AP_MODE")).toInt();
    record.securityWord = securityWordOf(dictionary);
    record.securityName = securityNameOf(dictionary, record.securityWord);
    return record;
}

ScanRecord ScanRecord::named(const QString &name) const
{
    // Works on a copy; this record keeps its own dictionary.
    QJsonObject named = dictionary;
    named.insert(QStringLiteral("SSID_STR"), name);
    named.insert(QStringLiteral("SSID"), name);
    return fromDictionary(named);
}
