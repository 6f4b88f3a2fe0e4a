/*
 * Reads the program's sources as text, picks out the quoted names that end in Key and asks
 * LocalizedStringTable for each. The second test walks the table's own English keys, and the third
 * fixes what an unknown key gives. That last rule carries the first test, which takes empty text
 * as the sign of a missing key.
 */
#include "Platform/LocalizedStringTable.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

// The string table against the code that looks texts up in it.
class TestLocalizedStrings : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyTheCodeUsesHasAText()
    {
        // Every text key of the code, whether looked up directly or handed to a helper that does:
        // the keys of the table are named ...Key.
        const QRegularExpression lookup(QStringLiteral("\"([A-Za-z0-9_]+Key)\""));
        // Missing keys are collected and reported together, so one run names them all.
        QStringList missing;
        int lookups = 0;
        for (const char *folder : {"App", "Classes", "Core", "Gui", "Platform"}) {
            // The path is built in at compile time, so the source tree has to be in place when the
            // test runs.
            QDirIterator files(QStringLiteral(ZORVI_SOURCE_DIR "/") + QLatin1String(folder),
                               {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString source = QString::fromUtf8(file.readAll());
                // A match is a whole literal of letters, digits and underscores, such as
                // "helpKey"; one with a space in it is passed over. The capture leaves out the
                // quotes.
                for (const auto &match : lookup.globalMatch(source)) {
                    ++lookups;
                    if (LocalizedStringTable::text(match.captured(1).toLatin1().constData()).isEmpty())
                        missing << match.captured(1);
                }
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
        // The count makes it visible if the search ever stops finding keys, which would leave
        // nothing missing.
        qInfo("%d lookups checked", lookups);
    }

    void englishTableIsCompleteAndPlain()
    {
        const QList<QString> keys = LocalizedStringTable::englishKeys();
        // Guards the loop below, which would pass without a single check on an empty table.
        QVERIFY(keys.size() > 100);
        for (const QString &key : keys) {
            const QString text = LocalizedStringTable::text(key.toLatin1().constData());
            QVERIFY2(!text.isEmpty(), qPrintable(key));
            // No placeholders and no markup: a text can be joined to others as it is, and a label
            // has no tag in it to take for rich text.
            QVERIFY2(!text.contains(u'%') && !text.contains(u'<'), qPrintable(key));
        }
    }

    void unknownKeyGivesEmptyText() { QCOMPARE(LocalizedStringTable::text("noSuchKey"), QString()); }
};

QTEST_GUILESS_MAIN(TestLocalizedStrings)
#include "test_localized_strings.moc"
