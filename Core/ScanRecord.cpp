/*
 * Turns the driver's loosely typed dictionary into a record; a number that is missing or of
 * another type becomes 0.
 */
#include "Core/ScanRecord.h"

namespace {

QString securityWordOf(const QJsonObject &dictionary)
{
    if (dictionary.value(QLatin1String("WEP")).toBool())
        return QStringLiteral("WEP");
    // Tested before RSN_IE, so a network that carries both keys is "WPA". Presence alone counts
    // here, whereas WEP must be true.
    if (dictionary.contains(QLatin1String("WPA_IE")))
        return QStringLiteral("WPA");
    if (dictionary.contains(QLatin1String("RSN_IE")))
        return QStringLiteral("WPA2");
    return QStringLiteral("OPEN");
}

} // namespace

ScanRecord ScanRecord::fromDictionary(const QJsonObject &dictionary)
{
    ScanRecord record;
    record.dictionary = dictionary;
    record.BSSID = dictionary.value(QLatin1String("BSSID")).toString();
    // A key that is present with empty text gives an empty name, not a hidden network.
    if (const auto name = dictionary.constFind(QLatin1String("SSID_STR")); name != dictionary.constEnd())
        record.SSID_STR = name->toString();
    record.RSSI = dictionary.value(QLatin1String("RSSI")).toInt();
    record.CHANNEL = dictionary.value(QLatin1String("CHANNEL")).toInt();
    record.NOISE = dictionary.value(QLatin1String("NOISE")).toInt();
    record.AP_MODE = dictionary.value(QLatin1String("AP_MODE")).toInt();
    record.securityWord = securityWordOf(dictionary);
    return record;
}
