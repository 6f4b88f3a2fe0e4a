#include "Core/NetworkShare.h"

#include "Core/KnownNetworkEntry.h"
#include "Core/WifiShareText.h"
#include "Platform/QrEncoder.h"

std::variant<NetworkShare, NetworkShare::Refusal>
NetworkShare::of(const KnownNetworkEntry &entry, const QString &passphrase, const QrEncoder &encoder)
{
    const std::optional<WifiShareText::Security> security = WifiShareText::securityOf(entry.security);
    if (!security)
        return Refusal::NotSharable;
    const bool open = *security == WifiShareText::Security::Open;
    if (!open && passphrase.isEmpty())
        return Refusal::NoPassphrase;
    NetworkShare share{entry.ssid, open ? QString() : passphrase, QString(), {}};
    // The list does not keep whether a known network hides its name, so the code says it does not.
    share.text = WifiShareText::text(*security, share.ssid, share.passphrase, false);
    std::optional<QrMatrix> code = encoder.encode(share.text.toUtf8());
    if (!code)
        return Refusal::TooLong;
    share.code = std::move(*code);
    return share;
}
