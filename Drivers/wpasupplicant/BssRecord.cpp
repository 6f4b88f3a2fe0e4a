/*
 * Builds the driver's JSON network record from the property map of one wpa_supplicant BSS. The
 * functions keep no state: fromProperties unpacks the nested WPA and RSN maps, and the helpers
 * format the address, name, channel and key managements. The security keys of the record are
 * derived from the key managements and the privacy flag together.
 */
#include "BssRecord.h"

#include "SupplicantBus.h"

#include <QJsonArray>
#include <QStringDecoder>

#include <array>

namespace {

constexpr int adHocMode = 1;
constexpr int infrastructureMode = 2;

// Frequencies are in MHz, and both ends belong to the band.
struct Band
{
    uint lowest;
    uint highest;
    uint channelZero; // the frequency that channel 0 would have
};

// Channels are 5 MHz apart from a base on each band, with two outliers handled apart.
constexpr std::array<Band, 4> bands{
    {{2412, 2472, 2407}, {4910, 4990, 4000}, {5150, 5895, 5000}, {5955, 7115, 5950}}};
// The 5 MHz rule would make this (2484 - 2407) / 5 = 15, and 5935 lies in none of the bands.
constexpr uint japanChannel14 = 2484;
constexpr uint sixGhzChannel2 = 5935;

QStringList keyManagementIn(const QVariantMap &element)
{
    // A missing element or key gives an empty list, which callers take as the element being
    // absent.
    return element.value(QStringLiteral("KeyMgmt")).toStringList();
}

// The element's ciphers and key managements, for a caller that wants more than its presence.
QJsonObject elementRecord(const QVariantMap &element)
{
    return {{QStringLiteral("KeyMgmt"), QJsonArray::fromStringList(keyManagementIn(element))},
            {QStringLiteral("Pairwise"),
             QJsonArray::fromStringList(element.value(QStringLiteral("Pairwise")).toStringList())},
            {QStringLiteral("Group"), element.value(QStringLiteral("Group")).toString()}};
}

} // namespace

QString BssRecord::macOf(const QByteArray &bssid)
{
    return QString::fromLatin1(bssid.toHex(':').toUpper());
}

QString BssRecord::nameOf(const QByteArray &ssid)
{
    // A leading byte-order mark is part of the name: dropped, it would make two SSIDs one name.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The decoding happens on conversion to QString, so hasError() means something only after this
    // line.
    const QString name = utf8(ssid);
    if (!utf8.hasError())
        return name;
    QString escaped;
    for (const char byte : ssid) {
        // Where char is signed, a byte such as 0xE9 would be negative; as unsigned it is escaped
        // as \xe9.
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '\\')
            escaped += QStringLiteral("\\\\");
        else if (code >= 0x20 && code < 0x7f)
            escaped += QLatin1Char(byte);
        else
            escaped += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
    }
    return escaped;
}

int BssRecord::channelOf(uint frequency)
{
    if (frequency == japanChannel14)
        return 14;
    if (frequency == sixGhzChannel2)
        return 2;
    for (const Band &band : bands) {
        // The lower bound also keeps the unsigned subtraction from wrapping. 2437 gives (2437 -
        // 2407) / 5 = 6, and 5180 gives 36.
        if (frequency >= band.lowest && frequency <= band.highest)
            return static_cast<int>((frequency - band.channelZero) / 5);
    }
    return 0;
}

QStringList BssRecord::keyManagementOf(const QVariantMap &properties)
{
    // WPA's methods come first, then those only RSN has: "wpa-psk" in both is listed once.
    QStringList found = keyManagementIn(SupplicantBus::mapIn(properties.value(QStringLiteral("WPA"))));
    for (const QString &method :
         keyManagementIn(SupplicantBus::mapIn(properties.value(QStringLiteral("RSN"))))) {
        if (!found.contains(method))
            found.append(method);
    }
    return found;
}

QJsonObject BssRecord::fromProperties(const QVariantMap &properties)
{
    const QVariantMap wpa = SupplicantBus::mapIn(properties.value(QStringLiteral("WPA")));
    const QVariantMap rsn = SupplicantBus::mapIn(properties.value(QStringLiteral("RSN")));
    // The privacy flag alone does not tell WEP from WPA or RSN; it means WEP only when neither
    // element names a key management.
    const bool protectedAccess = !keyManagementIn(wpa).isEmpty() || !keyManagementIn(rsn).isEmpty();
    const bool privacy = properties.value(QStringLiteral("Privacy")).toBool();
    // Absent properties fall back to empty or zero values: no frequency gives channel 0, and any
    // mode but "ad-hoc" counts as infrastructure.
    QJsonObject record{
        {QStringLiteral("BSSID"), macOf(properties.value(QStringLiteral("BSSID")).toByteArray())},
        {QStringLiteral("RSSI"), properties.value(QStringLiteral("Signal")).toInt()},
        {QStringLiteral("CHANNEL"), channelOf(properties.value(QStringLiteral("Frequency")).toUInt())},
        {QStringLiteral("AP_MODE"),
         properties.value(QStringLiteral("Mode")).toString() == u"ad-hoc" ? adHocMode : infrastructureMode},
        {QStringLiteral("WEP"), privacy && !protectedAccess},
    };
    // A hidden network's SSID is empty, or all zero bytes: it has no name to show.
    const QByteArray ssid = properties.value(QStringLiteral("SSID")).toByteArray();
    // An empty SSID passes as hidden too, since 0 zero bytes equal size 0.
    if (ssid.count('\0') != ssid.size()) {
        const QString name = nameOf(ssid);
        record.insert(QStringLiteral("SSID_STR"), name);
        record.insert(QStringLiteral("SSID"), name);
    }
    if (!keyManagementIn(wpa).isEmpty())
        record.insert(QStringLiteral("WPA_IE"), elementRecord(wpa));
    const QStringList methods = keyManagementOf(properties);
    // Opportunistic encryption asks nothing of the user: the network is an open one to join.
    const bool opportunistic = methods == QStringList{QStringLiteral("owe")};
    // Only a list of exactly "owe" counts; with any other method beside it, the RSN element is
    // recorded instead.
    if (opportunistic)
        record.insert(QStringLiteral("OWE"), true);
    else if (!keyManagementIn(rsn).isEmpty())
        record.insert(QStringLiteral("RSN_IE"), elementRecord(rsn));
    // Added beside RSN_IE, not in its place, so a network offering both "wpa-psk" and "sae" shows
    // both.
    if (methods.contains(QStringLiteral("sae")) || methods.contains(QStringLiteral("ft-sae")))
        record.insert(QStringLiteral("SAE"), true);
    for (const QString &method : methods) {
        // A substring match, so that variants of the EAP method names count as well.
        if (method.contains(QStringLiteral("eap"))) {
            record.insert(QStringLiteral("IEEE8021X"), true);
            break;
        }
    }
    return record;
}
