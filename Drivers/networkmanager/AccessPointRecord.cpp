#include "AccessPointRecord.h"

#include "JsonObjectText.h"

#include <QJsonDocument>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>

namespace {

constexpr uint privacyFlag = 0x1;
constexpr uint adHocMode = 1;
// NM80211ApSecurityFlags: the key management suites, by the names the record gives them.
constexpr std::pair<uint, const char *> keyManagementSuites[] = {
    {0x100, "PSK"}, {0x200, "802.1X"}, {0x400, "SAE"}, {0x800, "OWE"}, {0x2000, "SUITE-B-192"}};
constexpr uint keyManagementOwe = 0x800;
// The open half of an OWE transition pair says so: it is open all the same.
constexpr uint keyManagementOweTransition = 0x1000;
constexpr int infrastructureMode = 2;

// NetworkManager makes Strength from dBm linearly over -100 to -40 dBm and clamps above
// (nm_wifi_utils_level_to_quality), so its own inverse could never say stronger than -40 dBm,
// while a near access point measures -30 or more. Spread over -100 to -20 dBm instead, 100 % can.
constexpr int weakest = -100;
constexpr int strongest = -20;

} // namespace

int AccessPointRecord::channelOf(uint frequency)
{
    const auto within = [frequency](uint low, uint high) { return frequency >= low && frequency <= high; };
    if (frequency == 2484)
        return 14;
    if (within(2412, 2472))
        return static_cast<int>(frequency - 2407) / 5;
    if (within(4910, 4990))
        return static_cast<int>(frequency - 4000) / 5;
    if (within(5150, 5895))
        return static_cast<int>(frequency - 5000) / 5;
    if (frequency == 5935)
        return 2;
    if (within(5955, 7115))
        return static_cast<int>(frequency - 5950) / 5;
    return 0;
}

int AccessPointRecord::rssiOf(uint strength)
{
    const int percent = static_cast<int>(std::min(strength, 100u));
    return weakest + (percent * (strongest - weakest) + 50) / 100;
}

QString AccessPointRecord::nameOf(const QByteArray &ssid)
{
    // A leading byte-order mark is part of the name: dropped, it would make two SSIDs one name.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString name = utf8(ssid);
    return utf8.hasError() ? QString::fromLatin1(ssid) : name;
}

QJsonObject AccessPointRecord::fromProperties(const QVariantMap &properties)
{
    QByteArray json;
    appendJson(json, properties);
    return QJsonDocument::fromJson(json).object();
}

void AccessPointRecord::appendJson(QByteArray &json, const QVariantMap &properties)
{
    const uint wpaFlags = properties.value(QStringLiteral("WpaFlags")).toUInt();
    const uint rsnFlags = properties.value(QStringLiteral("RsnFlags")).toUInt();
    const bool privacy = properties.value(QStringLiteral("Flags")).toUInt() & privacyFlag;
    JsonObjectText record(json);
    record.text("BSSID", properties.value(QStringLiteral("HwAddress")).toString());
    record.number("RSSI", rssiOf(properties.value(QStringLiteral("Strength")).toUInt()));
    record.number("CHANNEL", channelOf(properties.value(QStringLiteral("Frequency")).toUInt()));
    record.number("AP_MODE",
                  properties.value(QStringLiteral("Mode")).toUInt() == adHocMode ? 1 : infrastructureMode);
    record.truth("WEP", privacy && wpaFlags == 0 && rsnFlags == 0);
    uint keyManagement = 0;
    QVarLengthArray<const char *, std::size(keyManagementSuites)> suites;
    for (const auto &[flag, name] : keyManagementSuites) {
        if ((wpaFlags | rsnFlags) & flag) {
            keyManagement |= flag;
            suites.append(name);
        }
    }
    if (!suites.isEmpty())
        record.texts("KEY_MGMT", suites);
    // A hidden network's SSID is empty: it has no name to show.
    const QByteArray ssid = properties.value(QStringLiteral("Ssid")).toByteArray();
    if (!ssid.isEmpty()) {
        const QString name = nameOf(ssid);
        record.text("SSID_STR", name);
        record.text("SSID", name);
    }
    // Enhanced open asks for no pass phrase: it is listed as open, its KEY_MGMT telling the rest.
    if (keyManagement != keyManagementOwe && ((wpaFlags | rsnFlags) & ~keyManagementOweTransition) != 0) {
        if (wpaFlags != 0)
            record.number("WPA_IE", wpaFlags);
        if (rsnFlags != 0)
            record.number("RSN_IE", rsnFlags);
    }
}
