#include "InformationElements.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

constexpr uint8_t ssidElement = 0;
constexpr uint8_t rsnElement = 48;
constexpr uint8_t vendorElement = 221;
constexpr std::array<uint8_t, 4> wpaVendorType{0x00, 0x50, 0xf2, 0x01};

// Authentication and key management suites (IEEE 802.11 table 9-151) that iwd joins with a
// certificate or user name, not a pass phrase; OWE (18) is an open network to iwd.
bool isEnterprise(uint8_t suite)
{
    return suite == 1 || suite == 3 || suite == 5 || suite == 11 || suite == 12 || suite == 13;
}
constexpr uint8_t opportunisticWireless = 18;

struct Reader
{
    const QByteArray &bytes;
    qsizetype at = 0;

    bool has(qsizetype count) const { return count >= 0 && at + count <= bytes.size(); }
    uint8_t byte(qsizetype offset) const { return static_cast<uint8_t>(bytes[at + offset]); }
};

// The key management suites of an RSN or WPA element body, past its version, group cipher and
// pairwise ciphers; the WPA element uses Microsoft's OUI where RSN uses the IEEE's.
QString typeOfSuites(const QByteArray &body, qsizetype start)
{
    Reader reader{body, start};
    // version (2) and group cipher (4)
    if (!reader.has(6))
        return QStringLiteral("psk");
    reader.at += 6;
    if (!reader.has(2))
        return QStringLiteral("psk");
    const int pairwise = reader.byte(0) | reader.byte(1) << 8;
    reader.at += 2;
    if (!reader.has(qsizetype(pairwise) * 4 + 2))
        return QStringLiteral("psk");
    reader.at += qsizetype(pairwise) * 4;
    const int suites = reader.byte(0) | reader.byte(1) << 8;
    reader.at += 2;
    bool enterprise = false;
    bool personal = false;
    for (int index = 0; index < suites && reader.has(4); ++index, reader.at += 4) {
        const uint8_t suite = reader.byte(3);
        if (suite == opportunisticWireless)
            continue;
        (isEnterprise(suite) ? enterprise : personal) = true;
    }
    if (personal)
        return QStringLiteral("psk");
    if (enterprise)
        return QStringLiteral("8021x");
    return suites > 0 ? QStringLiteral("open") : QStringLiteral("psk");
}

bool startsWith(const QByteArray &body, const std::array<uint8_t, 4> &prefix)
{
    if (body.size() < qsizetype(prefix.size()))
        return false;
    for (size_t index = 0; index < prefix.size(); ++index) {
        if (static_cast<uint8_t>(body[qsizetype(index)]) != prefix[index])
            return false;
    }
    return true;
}

} // namespace

InformationElements InformationElements::parse(const QByteArray &elements, bool privacy)
{
    InformationElements parsed;
    std::optional<QString> rsnType;
    std::optional<QString> wpaType;
    bool ssidSeen = false;
    for (Reader reader{elements}; reader.has(2);) {
        const uint8_t id = reader.byte(0);
        const qsizetype length = reader.byte(1);
        reader.at += 2;
        if (!reader.has(length))
            break;
        const QByteArray body = elements.mid(reader.at, length);
        reader.at += length;
        if (id == ssidElement && !ssidSeen) {
            ssidSeen = true;
            // A hidden network sends an empty name or one of zero bytes.
            parsed.ssid = body.count('\0') == body.size() ? QByteArray() : body;
        } else if (id == rsnElement && !rsnType) {
            rsnType = typeOfSuites(body, 0);
        } else if (id == vendorElement && !wpaType && startsWith(body, wpaVendorType)) {
            wpaType = typeOfSuites(body, qsizetype(wpaVendorType.size()));
        }
    }
    if (rsnType)
        parsed.type = *rsnType;
    else if (wpaType)
        parsed.type = *wpaType;
    else
        parsed.type = privacy ? QStringLiteral("wep") : QStringLiteral("open");
    parsed.wpaOnly = !rsnType && wpaType.has_value();
    return parsed;
}
