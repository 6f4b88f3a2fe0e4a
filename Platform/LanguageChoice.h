#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringView>

#include <optional>

// The languages Zorvi has texts in. Pseudo is English made 40 % longer, for finding texts that
// do not fit; no user can choose it.
enum class Language
{
    English,
    German,
    Pseudo
};

// Which language the user wants the texts in.
class LanguageChoice
{
public:
    // The language a word names ("de", "de_AT.UTF-8", "en-GB"); none for one Zorvi does not speak.
    static std::optional<Language> named(QStringView word);
    // As gettext picks it: LANGUAGE's list in its order, then the first of LC_ALL, LC_MESSAGES and
    // LANG that is set; English when none of them names a language Zorvi speaks.
    static Language ofEnvironment(const QProcessEnvironment &environment);
    // The code the language's table and QLocale know it by.
    static QString code(Language language);
    // The codes a user can ask for, as a line says them: "de, en".
    static QString spokenCodes();
};
