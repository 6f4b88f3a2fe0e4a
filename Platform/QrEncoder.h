#pragma once

#include "Platform/QrMatrix.h"

#include <QByteArray>

#include <optional>

// Turns text into a QR code.
class QrEncoder
{
public:
    virtual ~QrEncoder() = default;
    // The bytes as one 8-bit segment; nothing when they do not fit into any QR code.
    virtual std::optional<QrMatrix> encode(const QByteArray &bytes) const = 0;
};
