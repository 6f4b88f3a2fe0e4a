/*
 * Turns what an access point announces into a kind of security, and builds, changes and inspects
 * the nested settings maps that NetworkManager takes as connection profiles. The kind from
 * securityOf steers the rest: it decides whether a key is wanted, which keys pass, and which
 * key-mgmt text a new profile gets. forNetwork builds a fresh profile and hands the key to setKey,
 * which also works on a profile that already exists. Nothing here talks to D-Bus or keeps state
 * between calls.
 */
#include "WirelessProfile.h"

#include <algorithm>

namespace {

constexpr uint privacyFlag = 0x1;
constexpr uint keyManagementPsk = 0x100;
constexpr uint keyManagement8021x = 0x200;
constexpr uint keyManagementSae = 0x400;
constexpr uint keyManagementOwe = 0x800;
constexpr uint keyManagementOweTransition = 0x1000;

// NM_SETTING_SECRET_FLAG_NONE: NetworkManager keeps the key in its own root-only files, so it
// joins and reconnects with no secret agent running; Zorvi keeps its own copy all the same.
constexpr uint systemOwned = 0;
// NM_WEP_KEY_TYPE_KEY: the key itself, as access points take it.
constexpr uint wepKey = 1;

// Serves both as the value of the connection section's type and as the name of the section holding
// ssid, mode and hidden.
const QString wirelessType = QStringLiteral("802-11-wireless");

// NetworkManager's bounds: a WPA pass phrase of 8 to 63 bytes (64 bytes are the key itself, in
// hexadecimal digits).
constexpr qsizetype shortestWpaPassphrase = 8;
constexpr qsizetype wpaHexadecimalKey = 64;

// True for an empty text as well, so callers check the length too.
bool isHexadecimal(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f');
    });
}

// A 40- or 104-bit WEP key: 5 or 13 characters, or 10 or 26 hexadecimal digits. Access points
// take no other; a pass phrase hashed into a key is one of NetworkManager's that they do not know.
bool isWepKey(const QString &key)
{
    // Equal counts let only ASCII through in the character form: "café" plus one letter is 5
    // characters but 6 bytes, and is refused.
    const qsizetype bytes = key.toUtf8().size();
    const qsizetype characters = key.size();
    return ((bytes == 5 || bytes == 13) && bytes == characters) ||
           (isHexadecimal(key) && (characters == 10 || characters == 26));
}

QString keyManagementOf(WirelessProfile::Security security)
{
    switch (security) {
    case WirelessProfile::Security::Wep:
        return QStringLiteral("none");
    case WirelessProfile::Security::WpaPersonal:
        return QStringLiteral("wpa-psk");
    case WirelessProfile::Security::WpaPersonalSaeOnly:
        return QStringLiteral("sae");
    case WirelessProfile::Security::Enterprise:
        return QStringLiteral("wpa-eap");
    case WirelessProfile::Security::Owe:
        return QStringLiteral("owe");
    case WirelessProfile::Security::Open:
        break;
    }
    return {};
}

} // namespace

const QString WirelessProfile::wirelessSecurity = QStringLiteral("802-11-wireless-security");

WirelessProfile::Security WirelessProfile::securityOf(uint flags, uint wpaFlags, uint rsnFlags)
{
    // The open half of an OWE transition pair says so, and is joined as open.
    const uint keyManagement = (wpaFlags | rsnFlags) & ~keyManagementOweTransition;
    // With no key management announced, the privacy bit alone tells WEP from open.
    if (keyManagement == 0)
        return flags & privacyFlag ? Security::Wep : Security::Open;
    // The order decides for mixed networks: PSK with SAE (0x100 | 0x400 = 0x500) counts as
    // WpaPersonal, so SaeOnly is reached only when PSK is absent.
    if (keyManagement & keyManagementPsk)
        return Security::WpaPersonal;
    if (keyManagement & keyManagementSae)
        return Security::WpaPersonalSaeOnly;
    if (keyManagement & keyManagement8021x)
        return Security::Enterprise;
    if (keyManagement & keyManagementOwe)
        return Security::Owe;
    // Key management bits that none of the tests above know end up here, so the network is still
    // treated as one that takes a key.
    return Security::WpaPersonal;
}

bool WirelessProfile::takesKey(Security security)
{
    return security == Security::Wep || security == Security::WpaPersonal ||
           security == Security::WpaPersonalSaeOnly;
}

bool WirelessProfile::acceptsKey(Security security, const QString &passphrase)
{
    switch (security) {
    case Security::WpaPersonal: {
        // The limits count UTF-8 bytes, not characters: four "é" make 8 bytes and pass.
        const qsizetype bytes = passphrase.toUtf8().size();
        return (bytes >= shortestWpaPassphrase && bytes < wpaHexadecimalKey) ||
               (bytes == wpaHexadecimalKey && isHexadecimal(passphrase));
    }
    case Security::Wep:
        return isWepKey(passphrase);
    case Security::WpaPersonalSaeOnly:
        return !passphrase.isEmpty();
    case Security::Open:
    case Security::Enterprise:
    case Security::Owe:
        break;
    }
    // These kinds take no key from a join, so whatever was given is no reason to refuse.
    return true;
}

ConnectionSettings WirelessProfile::forNetwork(const QByteArray &ssid, bool adHoc, Security security,
                                               const QString &passphrase)
{
    ConnectionSettings settings{
        {QStringLiteral("connection"), {{QStringLiteral("type"), wirelessType}}},
        {wirelessType,
         {{QStringLiteral("ssid"), ssid},
          {QStringLiteral("mode"), adHoc ? QStringLiteral("adhoc") : QStringLiteral("infrastructure")}}},
    };
    // An open network's profile has no security section at all; Enterprise and Owe get one with
    // key-mgmt alone.
    if (security == Security::Open)
        return settings;
    settings[wirelessSecurity] = {{QStringLiteral("key-mgmt"), keyManagementOf(security)}};
    if (takesKey(security))
        setKey(settings, security, passphrase);
    return settings;
}

void WirelessProfile::setKey(ConnectionSettings &settings, Security security, const QString &passphrase)
{
    // Creates the section when the profile has none.
    QVariantMap &section = settings[wirelessSecurity];
    if (!section.contains(QStringLiteral("key-mgmt")))
        section.insert(QStringLiteral("key-mgmt"), keyManagementOf(security));
    // The profile's own key-mgmt outranks the security argument: one saved with "sae" keeps it
    // even when WpaPersonal is passed. Under any other method, such as "wpa-eap", no key is
    // written.
    const QString keyManagement = section.value(QStringLiteral("key-mgmt")).toString();
    if (keyManagement == u"none") {
        section.insert(QStringLiteral("wep-key0"), passphrase);
        section.insert(QStringLiteral("wep-key-type"), wepKey);
        section.insert(QStringLiteral("wep-key-flags"), systemOwned);
    } else if (keyManagement == u"wpa-psk" || keyManagement == u"sae") {
        section.insert(QStringLiteral("psk"), passphrase);
        // Overwrites earlier flags, so that keepsKey holds for the profile afterwards.
        section.insert(QStringLiteral("psk-flags"), systemOwned);
    }
}

void WirelessProfile::setHidden(ConnectionSettings &settings)
{
    settings[wirelessType].insert(QStringLiteral("hidden"), true);
}

bool WirelessProfile::isHidden(const ConnectionSettings &settings)
{
    return settings.value(wirelessType).value(QStringLiteral("hidden")).toBool();
}

bool WirelessProfile::keepsKey(const ConnectionSettings &settings, Security security)
{
    const QString flags =
        security == Security::Wep ? QStringLiteral("wep-key-flags") : QStringLiteral("psk-flags");
    // Missing flags read as 0, which counts as kept by NetworkManager; whether a key is actually
    // present is not checked.
    return settings.value(wirelessSecurity).value(flags, 0).toUInt() == 0;
}

bool WirelessProfile::isFor(const ConnectionSettings &settings, const QByteArray &ssid,
                            const QString &interfaceName)
{
    // A missing section or entry reads as empty: without a type the profile never matches, while
    // without an interface-name it fits every interface. Names are compared as raw bytes, since an
    // SSID need not be valid text.
    const QVariantMap connection = settings.value(QStringLiteral("connection"));
    const QString boundTo = connection.value(QStringLiteral("interface-name")).toString();
    return connection.value(QStringLiteral("type")).toString() == wirelessType &&
           settings.value(wirelessType).value(QStringLiteral("ssid")).toByteArray() == ssid &&
           (boundTo.isEmpty() || boundTo == interfaceName);
}
