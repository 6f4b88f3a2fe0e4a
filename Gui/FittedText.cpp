#include "Gui/FittedText.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

int FittedText::pixelSize(QFont font, const QString &text, qreal width, int smallest)
{
    const int largest = font.pixelSize();
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= width || largest <= smallest)
        return largest;
    if (width <= 0)
        return smallest;
    // Measuring at a size loads that size's glyphs, which is what the first paint waits for, so
    // the size comes from one measurement rather than from trying every size on the way down.
    int size = std::clamp(int(std::floor(largest * width / advance)), smallest, largest - 1);
    const auto fits = [&] {
        font.setPixelSize(size);
        return QFontMetricsF(font).horizontalAdvance(text) <= width;
    };
    while (size > smallest && !fits())
        --size;
    return size;
}
