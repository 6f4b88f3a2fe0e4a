#pragma once

#include "Platform/QrEncoder.h"

// QR codes from libqrencode, at the medium error-correction level phones read most easily at
// small sizes.
class QrencodeEncoder : public QrEncoder
{
public:
    std::optional<QrMatrix> encode(const QByteArray &bytes) const override;
};
