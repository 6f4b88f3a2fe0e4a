#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <span>

// A JSON object written as compact text onto the end of a buffer, member by member, and closed
// when this goes away: records written straight to text, without an object made of each first.
class JsonObjectText
{
public:
    explicit JsonObjectText(QByteArray &json);
    ~JsonObjectText();
    JsonObjectText(const JsonObjectText &) = delete;
    JsonObjectText &operator=(const JsonObjectText &) = delete;

    void text(const char *name, const QString &value);
    void number(const char *name, qint64 value);
    void truth(const char *name, bool value);
    // An array of texts.
    void texts(const char *name, std::span<const char *const> values);

private:
    void key(const char *name);
    void quoted(QByteArrayView utf8);

    QByteArray &m_json;
    bool m_empty = true;
};
