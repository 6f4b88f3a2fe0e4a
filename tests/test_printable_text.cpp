/*
 * Compares the PrintableText functions with tables of input and expected output. Each _data()
 * function fills the rows and the function of the same name runs once per row. The escaping
 * functions differ in what they leave alone: one shows controls and direction overrides, a
 * stricter one every invisible character, and a third leaves backslashes single while nothing
 * needs an escape. The remaining two replace broken surrogates and count terminal columns.
 */
#include "Core/PrintableText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <clocale>
#include <string>

// Names from the air shown on a terminal or in the log.
class TestPrintableText : public QObject
{
    Q_OBJECT

private slots:
    void escapesWhatCouldMisleadAReader_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain") << "Cafe Wi-Fi"
                               << "Cafe Wi-Fi";
        QTest::newRow("unicode") << "Café ☕ 東京"
                                 << "Café ☕ 東京";
        QTest::newRow("format string") << "%@ %s %n %1"
                                       << "%@ %s %n %1";
        QTest::newRow("html") << "<b>x</b><img src=a>"
                              << "<b>x</b><img src=a>";
        // The doubled backslash is C++ syntax: the newline, U+000A, comes out as the four
        // characters \x0a, and the escape character as \x1b.
        QTest::newRow("newline and escape") << "a\nb\x1b[31m"
                                            << "a\\x0ab\\x1b[31m";
        // Built from a QChar because a string literal would end at the NUL.
        QTest::newRow("nul") << QString(QChar(0)) + QStringLiteral("x") << "\\x00x";
        QTest::newRow("c1 control") << QString(QChar(0x9b)) << "\\x9b";
        QTest::newRow("right-to-left override") << QStringLiteral("abc\u202Egpj.exe") << "abc\\u202egpj.exe";
        // The name is the four characters \x41. With its backslash doubled it cannot be read as an
        // escaped letter A.
        QTest::newRow("backslash cannot fake an escape") << "\\x41"
                                                         << "\\\\x41";
    }

    void escapesWhatCouldMisleadAReader()
    {
        QFETCH(QString, name);
        QFETCH(QString, printed);
        QCOMPARE(PrintableText::escaped(name), printed);
    }

    void strictlyEscapedShowsEveryInvisibleCharacter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("printed");
        // The house lies beyond U+FFFF and takes two UTF-16 units, which must be treated as one
        // character and not as two surrogates.
        QTest::newRow("plain, wide and beyond the first plane") << "Café 東京 🏠"
                                                                << "Café 東京 🏠";
        QTest::newRow("what escaped already shows") << QStringLiteral("a\nb\u202E\\") << "a\\x0ab\\u202e\\\\";
        QTest::newRow("zero-width space") << QStringLiteral("Home\u200BNet") << "Home\\u200bNet";
        QTest::newRow("arabic letter mark") << QStringLiteral("Home\u061CNet") << "Home\\u061cNet";
        QTest::newRow("joiner between emoji") << QStringLiteral("👨\u200D👩") << "👨\\u200d👩";
        // Invisible but below 0x100, so it takes the short \x form.
        QTest::newRow("soft hyphen") << QStringLiteral("Ho\u00ADme") << "Ho\\xadme";
        // Beyond U+FFFF the form is a capital \U with eight digits.
        QTest::newRow("a format character beyond the first plane")
            << QString::fromUcs4(U"Home\U000E0001") << "Home\\U000e0001";
        // A QString can hold half a pair. With no partner it stands for no character, so the
        // unit's own number is shown.
        QTest::newRow("lone high surrogate")
            << QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b") << "a\\ud800b";
        QTest::newRow("lone low surrogate at the end") << QStringLiteral("a") + QChar(0xdc00) << "a\\udc00";
    }

    void strictlyEscapedShowsEveryInvisibleCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QString, printed);
        QCOMPARE(PrintableText::strictlyEscaped(name), printed);
    }

    // A pass phrase shown for typing keeps its backslashes single unless an escape is needed,
    // which then doubles them so that none passes for an escape.
    void typableTextIsItselfUnlessSomethingWouldNotShow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "correct horse"
                               << "correct horse";
        QTest::newRow("backslashes and the code's syntax") << "a\\b;,:\"\\"
                                                           << "a\\b;,:\"\\";
        QTest::newRow("wide and beyond the first plane") << "東京 🏠"
                                                         << "東京 🏠";
        // The tab needs an escape, so the backslash before it is doubled: a, \\, \x09, b.
        QTest::newRow("a control character") << "a\\\tb"
                                             << "a\\\\\\x09b";
        // Here the backslash comes after the character that needs the escape and is doubled all
        // the same: the choice is made for the whole text.
        QTest::newRow("a zero-width space") << QStringLiteral("a\u200Bb\\") << "a\\u200bb\\\\";
    }

    void typableTextIsItselfUnlessSomethingWouldNotShow()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(PrintableText::typable(text), shown);
    }

    void loneSurrogatesBecomeReplacementCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("safe");
        const QString replacement(QChar::ReplacementCharacter);
        QTest::newRow("a pair stays") << "🏠"
                                      << "🏠";
        QTest::newRow("lone high") << QStringLiteral("a") + QChar(0xd800)
                                   << QStringLiteral("a") + replacement;
        QTest::newRow("lone low first")
            << QString(QChar(0xdc00)) + QStringLiteral("b") << replacement + QStringLiteral("b");
        // The units are d800, d83c, dfe0. The first high one is followed by another high one and
        // is replaced alone; the second still pairs with its low one.
        QTest::newRow("two highs then a low")
            << QString(QChar(0xd800)) + QString::fromUcs4(U"\U0001F3E0") << replacement + QStringLiteral("🏠");
    }

    void loneSurrogatesBecomeReplacementCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, safe);
        QCOMPARE(PrintableText::withoutLoneSurrogates(text), safe);
        // What strict JSON readers get: UTF-8 with no surrogate escape.
        const QByteArray json = QJsonDocument(QJsonArray{PrintableText::withoutLoneSurrogates(text)})
                                    .toJson(QJsonDocument::Compact);
        // The prefixes match the d800 and dc00 used in the rows, as a JSON escape would spell
        // them.
        QVERIFY2(!json.contains("\\ud8") && !json.contains("\\udc"), json.constData());
    }

    void countsTheColumnsATerminalGives_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::newRow("plain") << "Hobbit Hole" << 11;
        QTest::newRow("accented letters") << "Café Lumière" << 12;
        // Five code points but four columns, as the accent is drawn over the letter before it.
        QTest::newRow("a combining accent") << QStringLiteral("Cafe\u0301") << 4;
        QTest::newRow("wide letters") << "東京" << 4;
        // Two columns for each emoji and one for the space.
        QTest::newRow("emoji in and beyond the first plane") << "☕ 🏠" << 5;
    }

    void countsTheColumnsATerminalGives()
    {
        // Copied into a string, because a later setlocale() call may overwrite the text that this
        // pointer leads to.
        const std::string before = std::setlocale(LC_CTYPE, nullptr);
        if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
            QSKIP("this system has no C.UTF-8 locale");
        QFETCH(QString, text);
        QFETCH(int, columns);
        const int measured = PrintableText::terminalWidth(text);
        // Restored before the comparison, since a failing QCOMPARE returns at once and would leave
        // the changed locale to the tests that follow.
        std::setlocale(LC_CTYPE, before.c_str());
        QCOMPARE(measured, columns);
    }
};

QTEST_GUILESS_MAIN(TestPrintableText)
#include "test_printable_text.moc"
