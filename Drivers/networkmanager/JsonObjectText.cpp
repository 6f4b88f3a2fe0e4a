/*
 * Appends one JSON object to the caller's byte buffer, with key() placing commas and names and
 * quoted() escaping the strings. The buffer is held by reference and must outlive the object. It
 * holds a complete object only after the destructor has run, so a reader has to let the writer go
 * out of scope first.
 */
#include "JsonObjectText.h"

JsonObjectText::JsonObjectText(QByteArray &json) : m_json(json)
{
    m_json.append('{');
}

JsonObjectText::~JsonObjectText()
{
    m_json.append('}');
}

void JsonObjectText::text(const char *name, const QString &value)
{
    key(name);
    quoted(value.toUtf8());
}

void JsonObjectText::number(const char *name, qint64 value)
{
    key(name);
    m_json.append(QByteArray::number(value));
}

void JsonObjectText::truth(const char *name, bool value)
{
    key(name);
    m_json.append(value ? "true" : "false");
}

void JsonObjectText::texts(const char *name, std::span<const char *const> values)
{
    key(name);
    m_json.append('[');
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (index > 0)
            m_json.append(',');
        quoted(values[index]);
    }
    m_json.append(']');
}

void JsonObjectText::key(const char *name)
{
    if (!m_empty)
        m_json.append(',');
    m_empty = false;
    quoted(name);
    m_json.append(':');
}

void JsonObjectText::quoted(QByteArrayView utf8)
{
    // Names come from the air: every quote, backslash and control character is escaped, and so
    // is a byte-order mark, which Qt's reader would drop from the start of a text.
    constexpr char hexDigits[] = "0123456789abcdef";
    constexpr QByteArrayView byteOrderMark("\xef\xbb\xbf");
    m_json.append('"');
    for (qsizetype index = 0; index < utf8.size(); ++index) {
        const char byte = utf8[index];
        // As a signed char, a byte of a multi-byte UTF-8 letter would be negative and pass for a
        // control character below.
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            m_json.append('\\').append(byte);
        } else if (code < 0x20) {
            m_json.append("\\u00").append(hexDigits[code >> 4]).append(hexDigits[code & 0xf]);
        } else if (utf8.sliced(index).startsWith(byteOrderMark)) {
            m_json.append("\\ufeff");
            // The loop's own increment steps past the mark's third byte.
            index += byteOrderMark.size() - 1;
        } else {
            m_json.append(byte);
        }
    }
    m_json.append('"');
}
