#include "Core/JsonStream.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace {
constexpr qsizetype bufferSize = 64 * 1024;
} // namespace

JsonStream::JsonStream(std::FILE *file) : m_file(file)
{
    m_buffer.reserve(bufferSize + 256);
}

JsonStream::~JsonStream()
{
    flush();
}

void JsonStream::separate()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_filled.isEmpty())
        return;
    if (m_filled.last()) {
        m_buffer.append(',');
        if (isLined())
            m_buffer.append('\n');
    }
    m_filled.last() = true;
}

void JsonStream::open(char bracket)
{
    separate();
    if (m_filled.isEmpty())
        m_linedArray = bracket == '[';
    m_buffer.append(bracket);
    m_filled.append(false);
    if (isLined())
        m_buffer.append('\n');
}

void JsonStream::close(char bracket)
{
    if (isLined() && m_filled.last())
        m_buffer.append('\n');
    m_filled.removeLast();
    m_buffer.append(bracket);
    if (m_filled.isEmpty())
        m_buffer.append('\n');
    spill();
}

void JsonStream::beginArray()
{
    open('[');
}

void JsonStream::endArray()
{
    close(']');
}

void JsonStream::beginObject()
{
    open('{');
}

void JsonStream::endObject()
{
    close('}');
}

void JsonStream::key(QStringView name)
{
    separate();
    appendText(m_buffer, name);
    m_buffer.append(':');
    m_afterKey = true;
}

void JsonStream::value(QStringView text)
{
    separate();
    appendText(m_buffer, text);
    spill();
}

void JsonStream::value(qint64 number)
{
    separate();
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    m_buffer.append(digits, written.ptr - digits);
}

void JsonStream::value(bool truth)
{
    separate();
    m_buffer.append(truth ? "true" : "false");
}

void JsonStream::null()
{
    separate();
    m_buffer.append("null");
}

void JsonStream::value(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        this->value(value.toBool());
        return;
    case QJsonValue::Double: {
        // A whole number read from text is kept whole, past what a double holds exactly.
        constexpr qint64 notWhole = std::numeric_limits<qint64>::min();
        if (const qint64 whole = value.toInteger(notWhole); whole != notWhole) {
            this->value(whole);
            return;
        }
        // JSON has no infinity.
        const double number = value.toDouble();
        if (!std::isfinite(number)) {
            null();
            return;
        }
        separate();
        m_buffer.append(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
        return;
    }
    case QJsonValue::String:
        this->value(value.toString());
        return;
    case QJsonValue::Array:
        beginArray();
        for (const QJsonValue &item : value.toArray())
            this->value(item);
        endArray();
        return;
    case QJsonValue::Object: {
        beginObject();
        const QJsonObject object = value.toObject();
        for (auto item = object.begin(); item != object.end(); ++item) {
            key(item.key());
            this->value(item.value());
        }
        endObject();
        return;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        null();
        return;
    }
}

void JsonStream::appendText(QByteArray &out, QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    // Written in place: no unit takes more than six bytes (an escape), a pair of them four.
    const qsizetype start = out.size();
    out.resize(start + 6 * text.size() + 2);
    char *end = out.data() + start;
    *end++ = '"';
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        if (unit < 0x80) {
            if (unit == u'"' || unit == u'\\') {
                *end++ = '\\';
                *end++ = char(unit);
            } else if (unit >= 0x20) {
                *end++ = char(unit);
            } else if (unit == u'\n') {
                *end++ = '\\';
                *end++ = 'n';
            } else if (unit == u'\t') {
                *end++ = '\\';
                *end++ = 't';
            } else {
                for (const char escaped : {'\\', 'u', '0', '0', hex[unit >> 4], hex[unit & 0xf]})
                    *end++ = escaped;
            }
            continue;
        }
        char32_t codePoint = unit;
        if (QChar::isHighSurrogate(unit) && index + 1 < text.size() && text[index + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(unit, text[++index].unicode());
        else if (QChar::isSurrogate(unit))
            // Half a pair is no character: strict readers refuse it, escaped or not.
            codePoint = QChar::ReplacementCharacter;
        if (codePoint < 0x800) {
            *end++ = char(0xc0 | (codePoint >> 6));
        } else if (codePoint < 0x10000) {
            *end++ = char(0xe0 | (codePoint >> 12));
            *end++ = char(0x80 | ((codePoint >> 6) & 0x3f));
        } else {
            *end++ = char(0xf0 | (codePoint >> 18));
            *end++ = char(0x80 | ((codePoint >> 12) & 0x3f));
            *end++ = char(0x80 | ((codePoint >> 6) & 0x3f));
        }
        *end++ = char(0x80 | (codePoint & 0x3f));
    }
    *end++ = '"';
    out.resize(end - out.constData());
}

void JsonStream::spill()
{
    if (m_buffer.size() >= bufferSize)
        flush();
}

bool JsonStream::flush()
{
    if (!m_buffer.isEmpty()) {
        if (std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), m_file) != size_t(m_buffer.size()))
            m_failed = true;
        m_buffer.resize(0);
    }
    if (std::fflush(m_file) != 0)
        m_failed = true;
    return !m_failed;
}

void JsonStream::escapeByteOrderMarks(QByteArray &json)
{
    static constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
    if (json.contains(byteOrderMark))
        json.replace(byteOrderMark, "\\ufeff");
}
