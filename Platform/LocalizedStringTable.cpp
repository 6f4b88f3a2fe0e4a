/*
 * Looks up texts by key in JSON tables built into the program, the user's language first and
 * English second. A key found in neither gives an empty string.
 */
#include "Platform/LocalizedStringTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

QHash<QString, QString> LocalizedStringTable::load(const QString &language)
{
    QHash<QString, QString> table;
    QFile file(QStringLiteral(":/strings/%1.json").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        table.insert(it.key(), it.value().toString());
    return table;
}

QString LocalizedStringTable::text(const char *key)
{
    static const QHash<QString, QString> english = load(QStringLiteral("en"));
    // Read once, on the first call, so a later locale change has no effect. A locale named de_AT
    // loads de.json.
    static const QHash<QString, QString> local = load(QLocale().name().section(u'_', 0, 0));
    const QString name = QString::fromLatin1(key);
    return local.value(name, english.value(name));
}

QList<QString> LocalizedStringTable::englishKeys()
{
    return load(QStringLiteral("en")).keys();
}
