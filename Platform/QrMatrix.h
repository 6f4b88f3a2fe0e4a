#pragma once

#include <QList>

// The modules of a QR code, row by row, without its quiet zone.
struct QrMatrix
{
    // Modules on a side.
    int size = 0;
    QList<bool> dark;

    bool isDark(int column, int row) const { return dark[qsizetype(row) * size + column]; }
    // The light margin readers need around the code, in modules.
    static constexpr int quietZone = 4;
};
