#include "Platform/LocalizedStringTable.h"

#include "Platform/SystemLog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Tables
{
    Language language = Language::English;
    QHash<QString, QString> local;
};

Tables &tables()
{
    static Tables tables;
    return tables;
}

const QHash<QString, QString> &english()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> texts;
        QFile file(QStringLiteral(":/strings/en.json"));
        if (!file.open(QIODevice::ReadOnly))
            return texts;
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = object.begin(); it != object.end(); ++it)
            texts.insert(it.key(), it.value().toString());
        return texts;
    }();
    return table;
}

// English with its letters accented and 40 % more of them, as German and Finnish need: a text
// that fits in this fits in any language. Placeholders (%1) and line breaks stay as they are.
QString pseudoText(const QString &text)
{
    static const QString plain = QStringLiteral("aceinorsuyACEINORSUY");
    static const QString accented = QStringLiteral("áçéîñöŕšüýÁÇÉÎÑÖŔŠÜÝ");
    QString pseudo = text;
    for (QChar &character : pseudo) {
        if (const qsizetype index = plain.indexOf(character); index >= 0)
            character = accented[index];
    }
    const qsizetype extra = (text.size() * 4 + 9) / 10;
    // Added as one long word, which no line break can save.
    pseudo += QString(std::max<qsizetype>(extra - 1, 0), u'ẅ');
    return u'[' + pseudo + u']';
}

} // namespace

QHash<QString, QString> LocalizedStringTable::load(Language language)
{
    if (language == Language::English)
        return english();
    if (language == Language::Pseudo) {
        QHash<QString, QString> texts;
        for (auto it = english().begin(); it != english().end(); ++it)
            texts.insert(it.key(), pseudoText(it.value()));
        return texts;
    }
    QHash<QString, QString> texts;
    const QString path = QStringLiteral(":/strings/%1.json").arg(LanguageChoice::code(language));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SystemLog::write(QStringLiteral("Cannot read the texts %1: %2; the texts are English.")
                             .arg(path, file.errorString()));
        return texts;
    }
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError)
        SystemLog::write(QStringLiteral("Cannot read the texts %1: %2 at byte %3; the texts are English.")
                             .arg(path, error.errorString())
                             .arg(error.offset));
    for (auto it = object.begin(); it != object.end(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}

QString LocalizedStringTable::text(const char *key)
{
    const QString name = QString::fromLatin1(key);
    const Tables &chosen = tables();
    const auto local = chosen.local.constFind(name);
    return local != chosen.local.cend() ? *local : english().value(name);
}

void LocalizedStringTable::use(Language language)
{
    Tables &chosen = tables();
    chosen.language = language;
    chosen.local = language == Language::English ? QHash<QString, QString>() : load(language);
}

Language LocalizedStringTable::language()
{
    return tables().language;
}

QList<QString> LocalizedStringTable::keys(Language language)
{
    return load(language).keys();
}
