/*
 * Checks the localized texts from three sides: that keys written in the source have a text, that
 * the English, German and pseudo tables agree with each other, and that the language is picked
 * rightly from the environment or from a code. Lookups go through LocalizedStringTable, whose
 * language in use is shared by the whole process. The tests therefore expect English on entry, and
 * those that switch put it back through a scope guard. The placeholder comparison reads the JSON
 * resources directly and does not depend on that state.
 */
#include "Platform/LocalizedStringTable.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

// Lets QTest carry these types in the columns of its data tables, which store their values by meta
// type. Both addColumn and QFETCH rely on it.
Q_DECLARE_METATYPE(Language)
Q_DECLARE_METATYPE(std::optional<Language>)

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
        // Missing keys are gathered over all files and reported together, so one run names
        // everything there is to add.
        QStringList missing;
        int lookups = 0;
        // The tests' own folder is not among these, so a key made up for a test, such as
        // noSuchKey, is not reported as missing.
        for (const char *folder : {"App", "Classes", "Core", "Gui", "Platform"}) {
            QDirIterator files(QStringLiteral(ZORVI_SOURCE_DIR "/") + QLatin1String(folder),
                               {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString source = QString::fromUtf8(file.readAll());
                // Every match in the file is looked up, so localizedString("ForgetButtonKey")
                // yields ForgetButtonKey. A key used in five places counts five times, and a key
                // put together at run time is not seen, because the pattern needs the whole name
                // inside one pair of quotes.
                for (const auto &match : lookup.globalMatch(source)) {
                    ++lookups;
                    // An empty text stands for an unknown key, which unknownKeyGivesEmptyText()
                    // pins down.
                    if (LocalizedStringTable::text(match.captured(1).toLatin1().constData()).isEmpty())
                        missing << match.captured(1);
                }
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
        qInfo("%d lookups checked", lookups);
    }

    void englishTableIsCompleteAndPlain()
    {
        const QList<QString> keys = LocalizedStringTable::englishKeys();
        // Without a lower bound a table that came back empty would pass, since the loop below
        // would have nothing to check.
        QVERIFY(keys.size() > 100);
        for (const QString &key : keys) {
            const QString text = LocalizedStringTable::text(key.toLatin1().constData());
            QVERIFY2(!text.isEmpty(), qPrintable(key));
            // A per cent sign only as a placeholder the code fills in (%1 to %9).
            QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("%(?![1-9])"))) && !text.contains(u'<'),
                     qPrintable(key));
        }
    }

    void unknownKeyGivesEmptyText() { QCOMPARE(LocalizedStringTable::text("noSuchKey"), QString()); }

    // Said key by key, so that whoever adds English texts sees which German ones to write.
    void everyKeyHasAGermanTextAndNoGermanKeyIsLeftOver()
    {
        // Kept in a variable because both iterators must come from the same list; two calls would
        // give two separate lists.
        const QList<QString> englishKeys = LocalizedStringTable::englishKeys();
        const QSet<QString> english(englishKeys.cbegin(), englishKeys.cend());
        const QList<QString> germanKeys = LocalizedStringTable::keys(Language::German);
        const QSet<QString> german(germanKeys.cbegin(), germanKeys.cend());
        // The difference is taken both ways: a key only in English needs a translation, a key only
        // in German is a leftover. With English {a, b} and German {b, c}, a is untranslated and c
        // is left over.
        QStringList untranslated = (english - german).values();
        QStringList leftOver = (german - english).values();
        // Sets have no fixed order, so sorting keeps the message the same from run to run.
        untranslated.sort();
        leftOver.sort();
        QVERIFY2(untranslated.isEmpty(),
                 qPrintable(QStringLiteral("no German text in Resources/strings/de.json for: ") +
                            untranslated.join(u", ")));
        QVERIFY2(leftOver.isEmpty(),
                 qPrintable(QStringLiteral("German texts whose key has no English text: ") +
                            leftOver.join(u", ")));
    }

    // A German text that lost a placeholder, or has one the code does not fill, shows a "%2".
    void germanTextsAreFilledInAndKeepTheEnglishPlaceholders()
    {
        const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
        // Read from the resource files and not through text(), so both languages are at hand at
        // once without switching the one in use.
        const QJsonObject english = table(QStringLiteral("en"));
        const QJsonObject german = table(QStringLiteral("de"));
        QStringList wrong;
        for (auto text = german.begin(); text != german.end(); ++text) {
            QStringList ours;
            QStringList theirs;
            for (const auto &match : placeholder.globalMatch(text->toString()))
                ours << match.captured();
            for (const auto &match : placeholder.globalMatch(english.value(text.key()).toString()))
                theirs << match.captured();
            // Sorted because a translation may change the word order: "%2 ... %1" matches "%1 ...
            // %2". Repeats still count, so a placeholder used twice in one language and once in
            // the other is reported.
            ours.sort();
            theirs.sort();
            // A key without an English text gives an empty list of placeholders, so its German
            // text is reported here only if it has a placeholder, is blank or contains <.
            if (text->toString().trimmed().isEmpty() || ours != theirs || text->toString().contains(u'<'))
                wrong << text.key();
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u", ")));
    }

    void theChosenLanguageGivesItsTextsWithEnglishBehind()
    {
        // QCOMPARE returns from the function when it fails, so a plain call at the end could be
        // skipped and leave German set for the tests that follow.
        const auto restore = qScopeGuard([] { LocalizedStringTable::use(Language::English); });
        QCOMPARE(LocalizedStringTable::language(), Language::English);
        QCOMPARE(LocalizedStringTable::text("ForgetButtonKey"), QStringLiteral("Forget"));
        LocalizedStringTable::use(Language::German);
        QCOMPARE(LocalizedStringTable::language(), Language::German);
        QCOMPARE(LocalizedStringTable::text("ForgetButtonKey"), QStringLiteral("Vergessen"));
        // An unknown key stays empty in German too; it is not answered with the key's own name.
        QCOMPARE(LocalizedStringTable::text("noSuchKey"), QString());
        LocalizedStringTable::use(Language::English);
        QCOMPARE(LocalizedStringTable::text("ForgetButtonKey"), QStringLiteral("Forget"));
    }

    // Longer by at least 40 % wherever English has a text, so that the screens show where any
    // language's texts would be clipped; still recognisable, so that a test can find them.
    void pseudoTextsAreLongerAndKeepPlaceholders()
    {
        const auto restore = qScopeGuard([] { LocalizedStringTable::use(Language::English); });
        QHash<QString, QString> english;
        // The English texts are copied before the switch, because text() answers in the language
        // in use at the moment of the call.
        for (const QString &key : LocalizedStringTable::englishKeys())
            english.insert(key, LocalizedStringTable::text(key.toLatin1().constData()));
        LocalizedStringTable::use(Language::Pseudo);
        QStringList tooShort;
        for (auto text = english.cbegin(); text != english.cend(); ++text) {
            const QString pseudo = LocalizedStringTable::text(text.key().toLatin1().constData());
            // A text of 10 characters needs at least 14, one of 5 at least 7. For any text that
            // isn't empty the length already rules out equality, so the second condition matters
            // only when both are empty.
            if (pseudo.size() < text->size() * 1.4 || pseudo == *text)
                tooShort << text.key();
        }
        QVERIFY2(tooShort.isEmpty(), qPrintable(tooShort.join(u", ")));
    }

    void theLanguageFollowsTheDesktopAsGettextDoes_data()
    {
        // Each row lists NAME=value lines that make up the whole environment of the case. Their
        // order within a row has no meaning, as they are put into a map of variables.
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<Language>("language");
        QTest::newRow("nothing set") << QStringList{} << Language::English;
        QTest::newRow("C locale") << QStringList{QStringLiteral("LANG=C.UTF-8")} << Language::English;
        QTest::newRow("LANG German") << QStringList{QStringLiteral("LANG=de_DE.UTF-8")} << Language::German;
        // Only the language part decides: the country, the encoding and the modifier after @ make
        // no difference.
        QTest::newRow("Austrian with modifier")
            << QStringList{QStringLiteral("LANG=de_AT.UTF-8@euro")} << Language::German;
        QTest::newRow("LC_MESSAGES before LANG")
            << QStringList{QStringLiteral("LANG=en_GB.UTF-8"), QStringLiteral("LC_MESSAGES=de_CH.UTF-8")}
            << Language::German;
        QTest::newRow("LC_ALL before LC_MESSAGES")
            << QStringList{QStringLiteral("LC_MESSAGES=de_DE.UTF-8"), QStringLiteral("LC_ALL=en_US.UTF-8")}
            << Language::English;
        // The locale in force is French: its messages are English, not the German of LANG behind it.
        QTest::newRow("unspoken LC_ALL does not fall through")
            << QStringList{QStringLiteral("LC_ALL=fr_FR.UTF-8"), QStringLiteral("LANG=de_DE.UTF-8")}
            << Language::English;
        // A language named in LANGUAGE wins over the one in LANG, though LANG names a language
        // that has texts as well.
        QTest::newRow("LANGUAGE before the locale")
            << QStringList{QStringLiteral("LANGUAGE=de"), QStringLiteral("LANG=en_US.UTF-8")}
            << Language::German;
        // The list is tried from the left: fr and nl have no texts here, de_DE does, and so en
        // behind it is not reached.
        QTest::newRow("LANGUAGE list, first spoken one")
            << QStringList{QStringLiteral("LANGUAGE=fr:nl:de_DE:en"), QStringLiteral("LANG=en_US.UTF-8")}
            << Language::German;
        // A LANGUAGE list with no usable entry is passed over and the locale decides. An unusable
        // LC_ALL, in the row further up, gives English instead.
        QTest::newRow("LANGUAGE none spoken, locale then")
            << QStringList{QStringLiteral("LANGUAGE=fr:it"), QStringLiteral("LANG=de_DE.UTF-8")}
            << Language::German;
        // The empty entries between the colons are skipped and do not end the search; en comes
        // before de and is taken.
        QTest::newRow("empty LANGUAGE entries")
            << QStringList{QStringLiteral("LANGUAGE=::en:de")} << Language::English;
        QTest::newRow("upper-case code") << QStringList{QStringLiteral("LANG=DE_de")} << Language::German;
        // The code is compared as a whole, so dem is not taken for de.
        QTest::newRow("a word that only starts like German")
            << QStringList{QStringLiteral("LANG=dem_XX")} << Language::English;
    }

    void theLanguageFollowsTheDesktopAsGettextDoes()
    {
        QFETCH(QStringList, environment);
        QFETCH(Language, language);
        // Starts empty and is handed over as an argument, so neither the real environment of the
        // test run nor its language can influence the result.
        QProcessEnvironment variables;
        // Split at the first equals sign only: what comes before it is the name, and everything
        // after it is the value, even if that contains another one.
        for (const QString &line : environment)
            variables.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
        QCOMPARE(LanguageChoice::ofEnvironment(variables), language);
    }

    void aLanguageIsAskedForByItsCode_data()
    {
        QTest::addColumn<QString>("word");
        // An empty optional stands for a word that is not accepted, which differs from falling
        // back to English.
        QTest::addColumn<std::optional<Language>>("language");
        QTest::newRow("de") << QStringLiteral("de") << std::optional(Language::German);
        QTest::newRow("en") << QStringLiteral("en") << std::optional(Language::English);
        // A country may follow the code after a hyphen or an underscore, and upper or lower case
        // does not matter, as the next row shows.
        QTest::newRow("de-CH") << QStringLiteral("de-CH") << std::optional(Language::German);
        QTest::newRow("EN_gb") << QStringLiteral("EN_gb") << std::optional(Language::English);
        QTest::newRow("fr") << QStringLiteral("fr") << std::optional<Language>();
        QTest::newRow("empty") << QString() << std::optional<Language>();
        // Only tests reach the long texts.
        QTest::newRow("pseudo") << QStringLiteral("pseudo") << std::optional<Language>();
        // Language names are not accepted, only codes: german begins with neither a known code and
        // a separator nor is it one itself.
        QTest::newRow("german") << QStringLiteral("german") << std::optional<Language>();
    }

    void aLanguageIsAskedForByItsCode()
    {
        QFETCH(QString, word);
        QFETCH(std::optional<Language>, language);
        QCOMPARE(LanguageChoice::named(word), language);
    }

private:
    // Reads one table as it is stored, without the lookup rules of LocalizedStringTable. It
    // returns a value, so QVERIFY, which leaves by a plain return, cannot be used here; qFatal
    // ends the whole run if the resource can't be opened.
    static QJsonObject table(const QString &code)
    {
        QFile file(QStringLiteral(":/strings/%1.json").arg(code));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no string table %s", qPrintable(code));
        return QJsonDocument::fromJson(file.readAll()).object();
    }
};

// Needs only a core application without a GUI, so these tests run without a display.
QTEST_GUILESS_MAIN(TestLocalizedStrings)
#include "test_localized_strings.moc"
