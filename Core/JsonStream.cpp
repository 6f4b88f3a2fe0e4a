#include "Core/JsonStream.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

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
    if (m_filled.last())
        m_buffer.append(isLined() ? ",\n" : ",");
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
    writeText(name);
    m_buffer.append(':');
    m_afterKey = true;
}

void JsonStream::value(QStringView text)
{
    separate();
    writeText(text);
    spill();
}

void JsonStream::value(qint64 number)
{
    separate();
    m_buffer.append(QByteArray::number(number));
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
        if (value.toVariant().metaType().id() == QMetaType::LongLong) {
            this->value(value.toInteger());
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

void JsonStream::writeText(QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    m_buffer.append('"');
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        if (unit < 0x80) {
            if (unit == u'"' || unit == u'\\') {
                m_buffer.append('\\').append(char(unit));
            } else if (unit >= 0x20) {
                m_buffer.append(char(unit));
            } else if (unit == u'\n') {
                m_buffer.append("\\n");
            } else if (unit == u'\t') {
                m_buffer.append("\\t");
            } else {
                const char escape[] = {'\\', 'u', '0', '0', hex[unit >> 4], hex[unit & 0xf]};
                m_buffer.append(escape, sizeof escape);
            }
            continue;
        }
        char32_t codePoint = unit;
        if (QChar::isHighSurrogate(unit) && index + 1 < text.size() && text[index + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(unit, text[++index].unicode());
        else if (QChar::isSurrogate(unit))
            // Half a pair is no character: strict readers refuse it, escaped or not.
            codePoint = QChar::ReplacementCharacter;
        char encoded[4];
        qsizetype length = 0;
        if (codePoint < 0x800) {
            encoded[length++] = char(0xc0 | (codePoint >> 6));
        } else if (codePoint < 0x10000) {
            encoded[length++] = char(0xe0 | (codePoint >> 12));
            encoded[length++] = char(0x80 | ((codePoint >> 6) & 0x3f));
        } else {
            encoded[length++] = char(0xf0 | (codePoint >> 18));
            encoded[length++] = char(0x80 | ((codePoint >> 12) & 0x3f));
            encoded[length++] = char(0x80 | ((codePoint >> 6) & 0x3f));
        }
        encoded[length++] = char(0x80 | (codePoint & 0x3f));
        m_buffer.append(encoded, length);
    }
    m_buffer.append('"');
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
