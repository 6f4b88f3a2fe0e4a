#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QStringView>
#include <QVarLengthArray>

#include <cstdio>

// JSON written to a file as it is made, through one small buffer: a list of any length costs no
// more memory than one of its values. Texts are escaped for strict readers, lone surrogates
// included. Arrays at the top level put one value a line.
class JsonStream
{
public:
    explicit JsonStream(std::FILE *file);
    ~JsonStream();
    JsonStream(const JsonStream &) = delete;
    JsonStream &operator=(const JsonStream &) = delete;

    void beginArray();
    void endArray();
    void beginObject();
    void endObject();
    // The name of the next value, inside an object.
    void key(QStringView name);

    void value(QStringView text);
    void value(const QString &text) { value(QStringView(text)); }
    void value(const char16_t *text) { value(QStringView(text)); }
    void value(qint64 number);
    void value(int number) { value(qint64(number)); }
    void value(bool truth);
    void value(const QJsonValue &value);
    void null();

    // Writes out what is buffered; false when the file refused any of what was written.
    bool flush();

    // The text as one JSON string, quotes and all, added to `out`.
    static void appendText(QByteArray &out, QStringView text);
    // Qt's reader drops a U+FEFF that begins a text, so "\uFEFFHome" would come through as
    // another network's "Home": escaped, it stays. Raw, it can only stand inside a text.
    static void escapeByteOrderMarks(QByteArray &json);

private:
    bool isLined() const { return m_linedArray && m_filled.size() == 1; }
    void separate();
    void open(char bracket);
    void close(char bracket);
    void spill();

    std::FILE *m_file;
    QByteArray m_buffer;
    // For each array or object open: whether a value is in it yet.
    QVarLengthArray<bool, 8> m_filled;
    bool m_linedArray = false;
    bool m_afterKey = false;
    bool m_failed = false;
};
