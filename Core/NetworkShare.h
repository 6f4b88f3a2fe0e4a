#pragma once

#include "Platform/QrMatrix.h"

#include <QString>

#include <variant>

struct KnownNetworkEntry;
class QrEncoder;

// A known network handed on as a QR code a phone joins from, with its name and pass phrase
// for those who type them.
struct NetworkShare
{
    QString ssid;
    // Empty for an open network.
    QString passphrase;
    // What the code says.
    QString text;
    QrMatrix code;

    enum class Refusal
    {
        // An enterprise network, or a security word not ours: a pass phrase alone does not join it.
        NotSharable,
        // A secured network whose pass phrase is not saved.
        NoPassphrase,
        // More than any QR code holds.
        TooLong
    };
    // `passphrase` is what the credential store holds for the entry, empty when nothing.
    static std::variant<NetworkShare, Refusal> of(const KnownNetworkEntry &entry, const QString &passphrase,
                                                  const QrEncoder &encoder);
};
