#pragma once

#include "Platform/QrMatrix.h"

#include <QImage>

// A QR code drawn dark on light in its quiet zone, each module a whole number of pixels, so its
// edges stay sharp at any size.
class QrCodePicture
{
public:
    static QImage image(const QrMatrix &matrix, int modulePixels);
    // The largest whole module, at least one pixel, at which the code and its zone fit `side`.
    static int modulePixelsFor(const QrMatrix &matrix, int side);
};
