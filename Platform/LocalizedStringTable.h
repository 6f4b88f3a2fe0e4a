#pragma once

#include <QHash>
#include <QString>

// The texts the user sees, by key, in the user's language with English behind it.
class LocalizedStringTable
{
public:
    // The text of the key, or the empty text when no table has it.
    static QString text(const char *key);

    // Every key of the English table, which is the complete one.
    static QList<QString> englishKeys();

private:
    static QHash<QString, QString> load(const QString &language);
};

inline QString localizedString(const char *key)
{
    return LocalizedStringTable::text(key);
}
