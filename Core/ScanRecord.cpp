#include "Core/ScanRecord.h"

#include <QJsonArray>

namespace {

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
    const QJsonArray suites = dictionary.value(QLatin1String("KEY_MGMT")).toArray();
    const auto offers = [&suites](const char *suite) {
        return suites.contains(QJsonValue(QLatin1String(suite)));
    };
    if (offers("SUITE-B-192"))
        return QStringLiteral("WPA3 Enterprise");
    if (offers("802.1X"))
        return word + QStringLiteral(" Enterprise");
    if (offers("SAE"))
        return offers("PSK") ? QStringLiteral("WPA2/WPA3") : QStringLiteral("WPA3");
    if (offers("OWE"))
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
    if (const auto name = dictionary.constFind(QLatin1String("SSID_STR")); name != dictionary.constEnd())
        record.SSID_STR = name->toString();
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
    QJsonObject named = dictionary;
    named.insert(QStringLiteral("SSID_STR"), name);
    named.insert(QStringLiteral("SSID"), name);
    return fromDictionary(named);
}
