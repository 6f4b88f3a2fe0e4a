#include "Platform/QrencodeEncoder.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace {

// ECI designator of UTF-8.
constexpr unsigned int utf8Designator = 26;

} // namespace

std::optional<QrMatrix> QrencodeEncoder::encode(const QByteArray &bytes) const
{
    // Version 0: the smallest that holds the bytes.
    const std::unique_ptr<QRinput, decltype(&QRinput_free)> input(QRinput_new2(0, QR_ECLEVEL_M),
                                                                  &QRinput_free);
    if (!input)
        return std::nullopt;
    // Without the designator readers guess the bytes' encoding, and some take UTF-8 for Shift
    // JIS; plain ASCII stays without, for readers that know no designators.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 0x80; });
    if (!ascii && QRinput_appendECIheader(input.get(), utf8Designator) != 0)
        return std::nullopt;
    if (QRinput_append(input.get(), QR_MODE_8, int(bytes.size()),
                       reinterpret_cast<const unsigned char *>(bytes.constData())) != 0)
        return std::nullopt;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeInput(input.get()), &QRcode_free);
    if (!code)
        return std::nullopt;
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.dark.resize(qsizetype(code->width) * code->width);
    // The lowest bit of each module byte is its colour; the others say what the module is part of.
    for (qsizetype index = 0; index < matrix.dark.size(); ++index)
        matrix.dark[index] = (code->data[index] & 1) != 0;
    return matrix;
}
