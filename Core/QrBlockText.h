#pragma once

#include "Platform/QrMatrix.h"

#include <QString>

// A QR code as lines of block characters, two module rows to a line, in its quiet zone.
class QrBlockText
{
public:
    enum class Colours
    {
        // Dark blocks on whatever the terminal's background is: for a file or a pipe.
        None,
        // Black on white whatever the terminal's theme, as readers want the code.
        Terminal
    };

    static QString text(const QrMatrix &matrix, Colours colours);
};
