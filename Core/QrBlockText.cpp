#include "Core/QrBlockText.h"

QString QrBlockText::text(const QrMatrix &matrix, Colours colours)
{
    const int zone = QrMatrix::quietZone;
    const int side = matrix.size + 2 * zone;
    const auto dark = [&](int column, int row) {
        column -= zone;
        row -= zone;
        return column >= 0 && row >= 0 && column < matrix.size && row < matrix.size &&
               matrix.isDark(column, row);
    };
    QString text;
    for (int row = 0; row < side; row += 2) {
        if (colours == Colours::Terminal)
            text += QStringLiteral("\x1b[30;107m");
        for (int column = 0; column < side; ++column) {
            const bool upper = dark(column, row);
            const bool lower = dark(column, row + 1);
            text += upper && lower ? u'█' : upper ? u'▀' : lower ? u'▄' : u' ';
        }
        if (colours == Colours::Terminal)
            text += QStringLiteral("\x1b[0m");
        text += u'\n';
    }
    return text;
}
