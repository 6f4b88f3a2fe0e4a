#include "Core/PrintableText.h"

#include <QList>

#include <algorithm>
#include <cwchar>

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

// The escape that names a code point: \x for the first 256, \u for the rest of the basic
// plane, \U beyond it.
QString codeEscape(char32_t code)
{
    if (code < 0x100)
        return QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
    if (code < 0x10000)
        return QStringLiteral("\\u%1").arg(uint(code), 4, 16, QLatin1Char('0'));
    return QStringLiteral("\\U%1").arg(uint(code), 8, 16, QLatin1Char('0'));
}

} // namespace

QString PrintableText::escaped(const QString &text)
{
    // Every character escaped here lies in the basic plane, so UTF-16 units can be tested one
    // by one; most names need nothing, and are handed back without a copy.
    const auto needsChange = [](QChar unit) { return unit == u'\\' || needsEscape(unit.unicode()); };
    const auto first = std::find_if(text.cbegin(), text.cend(), needsChange);
    if (first == text.cend())
        return text;
    QString result = text.left(first - text.cbegin());
    for (auto unit = first; unit != text.cend(); ++unit) {
        if (*unit == u'\\')
            result += QStringLiteral("\\\\");
        else if (needsEscape(unit->unicode()))
            result += codeEscape(unit->unicode());
        else
            result += *unit;
    }
    return result;
}

namespace {

bool isFormat(char32_t code)
{
    return QChar::category(code) == QChar::Other_Format || code == 0x061c;
}

} // namespace

QString PrintableText::strictlyEscaped(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar unit = text[index];
        if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(unit, text[index + 1]);
            if (isFormat(code))
                result += codeEscape(code);
            else
                result += QStringView(text).sliced(index, 2);
            ++index;
        } else if (unit.isSurrogate() || isFormat(unit.unicode())) {
            result += codeEscape(unit.unicode());
        } else {
            result += escaped(QString(unit));
        }
    }
    return result;
}

QString PrintableText::typable(const QString &text)
{
    const QString strict = strictlyEscaped(text);
    return strict.size() == text.size() + text.count(u'\\') ? text : strict;
}

QString PrintableText::withoutLoneSurrogates(const QString &text)
{
    QString result = text;
    for (qsizetype index = 0; index < result.size(); ++index) {
        const QChar unit = result[index];
        if (unit.isHighSurrogate() && index + 1 < result.size() && result[index + 1].isLowSurrogate())
            ++index;
        else if (unit.isSurrogate())
            result[index] = QChar::ReplacementCharacter;
    }
    return result;
}

int PrintableText::terminalWidth(const QString &text)
{
    int width = 0;
    for (const char32_t codePoint : text.toUcs4()) {
        const int columns = wcwidth(wchar_t(codePoint));
        width += columns < 0 ? 1 : columns;
    }
    return width;
}
