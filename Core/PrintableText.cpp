#include "Core/PrintableText.h"

#include <QList>

namespace {

bool needsEscape(char32_t code)
{
    if (code < 0x20 || (code >= 0x7f && code < 0xa0))
        return true;
    switch (code) {
    case 0x200e:
    case 0x200f: // marks
    case 0x2028:
    case 0x2029: // line and paragraph separators
    case 0x202a:
    case 0x202b:
    case 0x202c:
    case 0x202d:
    case 0x202e: // embeddings and overrides
    case 0x2066:
    case 0x2067:
    case 0x2068:
    case 0x2069: // isolates
    case 0xfeff:
        return true;
    default:
        return false;
    }
}

} // namespace

QString PrintableText::escaped(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const char32_t code : text.toUcs4()) {
        if (code == u'\\')
            result += QStringLiteral("\\\\");
        else if (needsEscape(code))
            result += code < 0x100 ? QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'))
                                   : QStringLiteral("\\u%1").arg(uint(code), 4, 16, QLatin1Char('0'));
        else
            result += QString::fromUcs4(&code, 1);
    }
    return result;
}
