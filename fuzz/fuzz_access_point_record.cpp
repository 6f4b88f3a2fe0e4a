// NetworkManager's access-point properties as the record of a scan. The input is one property a
// line, "NAME KIND VALUE", with the kinds a bus can carry: uint, int, double, bool, string and
// bytes (in hex), so that a property may also come with a type NetworkManager never sends.
#include "FuzzHarness.h"

#include "Drivers/networkmanager/AccessPointRecord.h"

#include <QVariant>

namespace {

QVariant valueOf(const QByteArray &kind, const QByteArray &value)
{
    if (kind == "uint")
        return value.toUInt();
    if (kind == "int")
        return value.toInt();
    if (kind == "double")
        return value.toDouble();
    if (kind == "bool")
        return value == "true";
    if (kind == "string")
        return QString::fromUtf8(value);
    if (kind == "bytes")
        return QByteArray::fromHex(value);
    return {};
}

QVariantMap propertiesOf(const QByteArray &input)
{
    QVariantMap properties;
    for (const QByteArray &line : input.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 2)
            properties.insert(QString::fromUtf8(fields[0]), valueOf(fields[1], fields.value(2)));
    }
    return properties;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzHarness::prepare();
    const QVariantMap properties = propertiesOf(FuzzHarness::bytes(data, size));
    const QJsonObject record = AccessPointRecord::fromProperties(properties);

    FuzzHarness::require(record.value(QLatin1String("BSSID")) ==
                             properties.value(QStringLiteral("HwAddress")).toString(),
                         "the BSSID is the hardware address");
    const int rssi = record.value(QLatin1String("RSSI")).toInt(1);
    FuzzHarness::require(rssi >= -100 && rssi <= -20,
                         "the signal is within what NetworkManager's percent maps to");
    const int channel = record.value(QLatin1String("CHANNEL")).toInt(-1);
    FuzzHarness::require(channel >= 0 && channel <= 233, "the channel is one of a band, or 0");
    FuzzHarness::require(
        !record.value(QLatin1String("WEP")).toBool() ||
            (!record.contains(QLatin1String("WPA_IE")) && !record.contains(QLatin1String("RSN_IE"))),
        "WEP is only said of a network without WPA");

    const QByteArray ssid = properties.value(QStringLiteral("Ssid")).toByteArray();
    FuzzHarness::require(record.contains(QLatin1String("SSID_STR")) == !ssid.isEmpty(),
                         "a network has a name exactly when its SSID has bytes");
    // Distinct SSIDs must stay distinct names: the name gives its bytes back, as UTF-8 or Latin-1.
    const QString name = record.value(QLatin1String("SSID_STR")).toString();
    FuzzHarness::require(ssid.isEmpty() || name.toUtf8() == ssid || name == QString::fromLatin1(ssid),
                         "the name carries the SSID's bytes");
    return 0;
}
