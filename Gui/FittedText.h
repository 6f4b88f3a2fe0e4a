#pragma once

#include <QFont>
#include <QString>

// Text that shrinks its font to fit a width, down to a floor, as a label that adjusts its font
// size to its width does.
class FittedText
{
public:
    // A pixel size, from the font's own down to smallest, at which the text fits the width, or
    // smallest when none does. It is the size that text growing in step with its size would
    // need, so it may be a pixel under the largest that fits.
    static int pixelSize(QFont font, const QString &text, qreal width, int smallest);

    // The same, and whether the whole text fits the width at that size, as measured on the way:
    // when it does not, or it is not known, what is drawn is to be elided.
    struct Fit
    {
        int pixelSize;
        bool whole;
    };
    static Fit fit(QFont font, const QString &text, qreal width, int smallest);
};
