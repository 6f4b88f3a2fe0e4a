#include "Platform/LanguageChoice.h"

#include <QRegularExpression>

namespace {

constexpr Language spoken[] = {Language::German, Language::English};

} // namespace

std::optional<Language> LanguageChoice::named(QStringView word)
{
    // The language part of a locale name: what comes before its territory, code set and modifier.
    static const QRegularExpression separators(QStringLiteral("[_.@-]"));
    const QString language = word.toString().section(separators, 0, 0).toLower();
    for (const Language candidate : spoken) {
        if (language == code(candidate))
            return candidate;
    }
    return std::nullopt;
}

Language LanguageChoice::ofEnvironment(const QProcessEnvironment &environment)
{
    for (const QString &word :
         environment.value(QStringLiteral("LANGUAGE")).split(u':', Qt::SkipEmptyParts)) {
        if (const std::optional<Language> language = named(word))
            return *language;
    }
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString word = environment.value(QLatin1String(variable));
        if (!word.isEmpty())
            return named(word).value_or(Language::English);
    }
    return Language::English;
}

QString LanguageChoice::code(Language language)
{
    switch (language) {
    case Language::German:
        return QStringLiteral("de");
    case Language::Pseudo:
        return QStringLiteral("pseudo");
    case Language::English:
        break;
    }
    return QStringLiteral("en");
}

QString LanguageChoice::spokenCodes()
{
    QStringList codes;
    for (const Language language : spoken)
        codes << code(language);
    return codes.join(QStringLiteral(", "));
}
