#include "Gui/QrCodePicture.h"

#include <algorithm>

QImage QrCodePicture::image(const QrMatrix &matrix, int modulePixels)
{
    const int zone = QrMatrix::quietZone;
    const int side = (matrix.size + 2 * zone) * modulePixels;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int row = 0; row < matrix.size; ++row) {
        for (int pixelRow = 0; pixelRow < modulePixels; ++pixelRow) {
            uchar *line = image.scanLine((row + zone) * modulePixels + pixelRow);
            for (int column = 0; column < matrix.size; ++column) {
                if (matrix.isDark(column, row))
                    std::fill_n(line + (column + zone) * modulePixels, modulePixels, uchar(0));
            }
        }
    }
    return image;
}

int QrCodePicture::modulePixelsFor(const QrMatrix &matrix, int side)
{
    return std::max(1, side / (matrix.size + 2 * QrMatrix::quietZone));
}
