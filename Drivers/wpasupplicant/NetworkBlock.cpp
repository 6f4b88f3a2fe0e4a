#include "NetworkBlock.h"

#include "BssRecord.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// IEEE 802.11w, management frame protection: optional, required.
constexpr uint protectionOptional = 1;
constexpr uint protectionRequired = 2;
constexpr uint independentBss = 1; // wpa_supplicant's mode=1, ad-hoc

bool isHex(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    return hex.match(text).hasMatch();
}

bool anyOf(const QStringList &methods, std::initializer_list<const char *> wanted)
{
    for (const char *method : wanted) {
        if (methods.contains(QLatin1String(method)))
            return true;
    }
    return false;
}

} // namespace

NetworkBlock::Security NetworkBlock::securityOf(const QVariantMap &bssProperties)
{
    const QStringList methods = BssRecord::keyManagementOf(bssProperties);
    const bool psk = anyOf(methods, {"wpa-psk", "wpa-ft-psk", "wpa-psk-sha256"});
    const bool sae = anyOf(methods, {"sae", "ft-sae"});
    if (psk && sae)
        return Security::PersonalOrSae;
    if (psk)
        return Security::Personal;
    if (sae)
        return Security::Sae;
    if (anyOf(methods, {"owe"}))
        return Security::Owe;
    if (!methods.isEmpty())
        return Security::Enterprise;
    return bssProperties.value(QStringLiteral("Privacy")).toBool() ? Security::Wep : Security::Open;
}

bool NetworkBlock::needsKey(Security security)
{
    return security != Security::Open && security != Security::Owe;
}

bool NetworkBlock::acceptsKey(Security security, const QString &key)
{
    const qsizetype bytes = key.toUtf8().size();
    switch (security) {
    case Security::Wep:
        return ((bytes == 5 || bytes == 13 || bytes == 16) && bytes == key.size()) ||
               ((key.size() == 10 || key.size() == 26 || key.size() == 32) && isHex(key));
    case Security::Personal:
    case Security::PersonalOrSae:
        return (bytes >= 8 && bytes <= 63) || (key.size() == 64 && isHex(key));
    case Security::Sae:
        return bytes > 0;
    default:
        return true;
    }
}

QString NetworkBlock::keyManagementOf(Security security)
{
    switch (security) {
    case Security::Personal:
        return QStringLiteral("WPA-PSK");
    case Security::PersonalOrSae:
        return QStringLiteral("WPA-PSK SAE");
    case Security::Sae:
        return QStringLiteral("SAE");
    case Security::Owe:
        return QStringLiteral("OWE");
    case Security::Enterprise:
        return QStringLiteral("WPA-EAP");
    default:
        return QStringLiteral("NONE");
    }
}

QVariantMap NetworkBlock::settingsFor(const QByteArray &ssid, Security security,
                                      const std::optional<QString> &key, bool hidden, bool adHoc)
{
    QVariantMap settings{{QStringLiteral("ssid"), ssid},
                         {QStringLiteral("key_mgmt"), keyManagementOf(security)}};
    if (hidden)
        settings.insert(QStringLiteral("scan_ssid"), 1);
    if (adHoc)
        settings.insert(QStringLiteral("mode"), independentBss);
    if (security == Security::PersonalOrSae)
        settings.insert(QStringLiteral("ieee80211w"), protectionOptional);
    if (security == Security::Sae || security == Security::Owe)
        settings.insert(QStringLiteral("ieee80211w"), protectionRequired);
    if (!key || !needsKey(security))
        return settings;
    // Hex digits of the right length are the raw key, which goes as its bytes; quoted, they
    // would be taken for a pass phrase.
    const qsizetype digits = key->size();
    const bool raw = isHex(*key) && (security == Security::Wep ? digits == 10 || digits == 26 || digits == 32
                                                               : digits == 64);
    const QVariant value = raw ? QVariant(QByteArray::fromHex(key->toLatin1())) : QVariant(*key);
    if (security == Security::Wep) {
        settings.insert(QStringLiteral("wep_key0"), value);
        settings.insert(QStringLiteral("wep_tx_keyidx"), 0);
    } else {
        settings.insert(QStringLiteral("psk"), value);
    }
    return settings;
}

std::optional<QByteArray> NetworkBlock::ssidOf(const QString &value)
{
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.sliced(1, value.size() - 2).toUtf8();
    if (value.size() % 2 == 0 && isHex(value))
        return QByteArray::fromHex(value.toLatin1());
    return std::nullopt;
}

bool NetworkBlock::isFor(const QVariantMap &blockProperties, const QByteArray &ssid, Security security)
{
    if (ssidOf(blockProperties.value(QStringLiteral("ssid")).toString()) != ssid)
        return false;
    // A block without key_mgmt has wpa_supplicant's default, "WPA-PSK WPA-EAP".
    const QString keyManagement =
        blockProperties.value(QStringLiteral("key_mgmt"), QStringLiteral("WPA-PSK WPA-EAP")).toString();
    const auto words = [](const QString &text) {
        const QStringList list = text.split(u' ', Qt::SkipEmptyParts);
        return QSet<QString>(list.cbegin(), list.cend());
    };
    // An enterprise block is made by hand, with whichever of the 802.1X methods the network has.
    if (security == Security::Enterprise)
        return keyManagement.contains(QStringLiteral("EAP")) ||
               keyManagement.contains(QStringLiteral("IEEE8021X"));
    return words(keyManagement) == words(keyManagementOf(security));
}
