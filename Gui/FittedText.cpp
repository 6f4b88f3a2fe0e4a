#include "Gui/FittedText.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

int FittedText::pixelSize(QFont font, const QString &text, qreal width, int smallest)
{
    return fit(std::move(font), text, width, smallest).pixelSize;
}

FittedText::Fit FittedText::fit(QFont font, const QString &text, qreal width, int smallest)
{
    const int largest = font.pixelSize();
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= width)
        return {largest, true};
    if (largest <= smallest)
        return {largest, false};
    if (width <= 0)
        return {smallest, false};
    // Measuring at a size loads that size's glyphs, which is what the first paint waits for, so
    // the size comes from one measurement rather than from trying every size on the way down.
    int size = std::clamp(int(std::floor(largest * width / advance)), smallest, largest - 1);
    const auto fits = [&] {
        font.setPixelSize(size);
        return QFontMetricsF(font).horizontalAdvance(text) <= width;
    };
    for (; size > smallest; --size) {
        if (fits())
            return {size, true};
    }
    return {size, false};
}
