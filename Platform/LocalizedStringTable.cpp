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

// The table at the path; empty, and said in the log, when it cannot be read.
QHash<QString, QString> readTable(const QString &path)
{
    QHash<QString, QString> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SystemLog::write(QStringLiteral("Cannot read the texts %1: %2").arg(path, file.errorString()));
        return texts;
    }
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError)
        SystemLog::write(QStringLiteral("Cannot read the texts %1: %2 at byte %3")
                             .arg(path, error.errorString())
                             .arg(error.offset));
    for (auto it = object.begin(); it != object.end(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}

const QHash<QString, QString> &english()
{
    static const QHash<QString, QString> table = readTable(QStringLiteral(":/strings/en.json"));
    return table;
}

// English with its letters accented and 40 % more of them, as German and Finnish need: a text
// that fits in this fits in any language. Each word grows, as a long compound would; what is
// still missing comes as words at the end. Placeholders (%1) and line breaks stay as they are.
QString pseudoText(const QString &text)
{
    static const QString plain = QStringLiteral("aceinorsuyACEINORSUY");
    static const QString accented = QStringLiteral("áçéîñöŕšüýÁÇÉÎÑÖŔŠÜÝ");
    const qsizetype wanted = (text.size() * 14 + 9) / 10;
    QString pseudo = QStringLiteral("[");
    qsizetype word = 0;
    const auto endWord = [&] {
        pseudo += QString((word * 4 + 9) / 10, u'ẅ');
        word = 0;
    };
    for (const QChar character : text) {
        if (!character.isLetter())
            endWord();
        else
            ++word;
        const qsizetype index = plain.indexOf(character);
        pseudo += index >= 0 ? accented[index] : character;
    }
    endWord();
    while (pseudo.size() + 1 < wanted)
        pseudo += u' ' + QString(std::min<qsizetype>(wanted - pseudo.size() - 2, 6), u'ẅ');
    return pseudo + u']';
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
    // What is missing from it is English.
    return readTable(QStringLiteral(":/strings/%1.json").arg(LanguageChoice::code(language)));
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
