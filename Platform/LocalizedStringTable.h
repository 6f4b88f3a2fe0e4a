#pragma once

#include "Platform/LanguageChoice.h"

#include <QHash>
#include <QString>

// The texts the user sees, by key, in the user's language with English behind it.
class LocalizedStringTable
{
public:
    // The text of the key, or the empty text when no table has it.
    static QString text(const char *key);

    // The language of the texts from now on; English until one is chosen. Only English is read
    // until another language is asked for.
    static void use(Language language);
    static Language language();

    // Every key of the language's own table; English's is the complete one.
    static QList<QString> keys(Language language);
    static QList<QString> englishKeys() { return keys(Language::English); }

private:
    static QHash<QString, QString> load(Language language);
};

inline QString localizedString(const char *key)
{
    return LocalizedStringTable::text(key);
}
