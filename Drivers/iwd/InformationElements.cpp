#include "InformationElements.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

constexpr uint8_t ssidElement = 0;
constexpr uint8_t rsnElement = 48;
constexpr uint8_t vendorElement = 221;
constexpr std::array<uint8_t, 4> wpaVendorType{0x00, 0x50, 0xf2, 0x01};

// The names of the authentication and key management suites (IEEE 802.11 table 9-151) as
// Zorvi's records carry them; a suite of none of these kinds has none.
QString suiteName(uint8_t suite)
{
    switch (suite) {
    case 2:
    case 4:
    case 6:
        return QStringLiteral("PSK");
    case 8:
    case 9:
    case 24:
    case 25:
        return QStringLiteral("SAE");
    case 1:
    case 3:
    case 5:
    case 11:
    case 13:
        return QStringLiteral("802.1X");
    case 12:
        return QStringLiteral("SUITE-B-192");
    case 18:
        return QStringLiteral("OWE");
    default:
        return {};
    }
}

// iwd's type for a network offering these suites: a pass phrase where one will do, OWE open.
QString typeOf(const QStringList &suites)
{
    if (suites.contains(u"PSK") || suites.contains(u"SAE"))
        return QStringLiteral("psk");
    if (suites.contains(u"802.1X") || suites.contains(u"SUITE-B-192"))
        return QStringLiteral("8021x");
    return suites.contains(u"OWE") ? QStringLiteral("open") : QStringLiteral("psk");
}

struct Reader
{
    const QByteArray &bytes;
    qsizetype at = 0;

    bool has(qsizetype count) const { return count >= 0 && at + count <= bytes.size(); }
    uint8_t byte(qsizetype offset) const { return static_cast<uint8_t>(bytes[at + offset]); }
};

// The key management suites of an RSN or WPA element body, past its version, group cipher and
// pairwise ciphers; the WPA element uses Microsoft's OUI where RSN uses the IEEE's. What a cut
// body does not reach is not there.
QStringList suitesIn(const QByteArray &body, qsizetype start)
{
    Reader reader{body, start};
    QStringList names;
    // version (2), group cipher (4), pairwise count (2)
    if (!reader.has(8))
        return names;
    const int pairwise = reader.byte(6) | reader.byte(7) << 8;
    reader.at += 8;
    if (!reader.has(qsizetype(pairwise) * 4 + 2))
        return names;
    reader.at += qsizetype(pairwise) * 4;
    const int suites = reader.byte(0) | reader.byte(1) << 8;
    reader.at += 2;
    for (int index = 0; index < suites && reader.has(4); ++index, reader.at += 4) {
        const QString name = suiteName(reader.byte(3));
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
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
    std::optional<QStringList> rsnSuites;
    std::optional<QStringList> wpaSuites;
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
        } else if (id == rsnElement && !rsnSuites) {
            rsnSuites = suitesIn(body, 0);
        } else if (id == vendorElement && !wpaSuites && startsWith(body, wpaVendorType)) {
            wpaSuites = suitesIn(body, qsizetype(wpaVendorType.size()));
        }
    }
    if (const std::optional<QStringList> suites = rsnSuites ? rsnSuites : wpaSuites) {
        parsed.keyManagement = *suites;
        parsed.type = typeOf(*suites);
    } else {
        parsed.type = privacy ? QStringLiteral("wep") : QStringLiteral("open");
    }
    parsed.wpaOnly = !rsnSuites && wpaSuites;
    return parsed;
}
