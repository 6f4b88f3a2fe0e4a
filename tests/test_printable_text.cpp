#include "Core/PrintableText.h"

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
        QTest::newRow("newline and escape") << "a\nb\x1b[31m"
                                            << "a\\x0ab\\x1b[31m";
        QTest::newRow("nul") << QString(QChar(0)) + QStringLiteral("x") << "\\x00x";
        QTest::newRow("c1 control") << QString(QChar(0x9b)) << "\\x9b";
        QTest::newRow("right-to-left override") << QStringLiteral("abc\u202Egpj.exe") << "abc\\u202egpj.exe";
        QTest::newRow("backslash cannot fake an escape") << "\\x41"
                                                         << "\\\\x41";
    }

    void escapesWhatCouldMisleadAReader()
    {
        QFETCH(QString, name);
        QFETCH(QString, printed);
        QCOMPARE(PrintableText::escaped(name), printed);
    }

    void countsTheColumnsATerminalGives_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::newRow("plain") << "Hobbit Hole" << 11;
        QTest::newRow("accented letters") << "Café Lumière" << 12;
        QTest::newRow("a combining accent") << QStringLiteral("Cafe\u0301") << 4;
        QTest::newRow("wide letters") << "東京" << 4;
        QTest::newRow("emoji in and beyond the first plane") << "☕ 🏠" << 5;
    }

    void countsTheColumnsATerminalGives()
    {
        const std::string before = std::setlocale(LC_CTYPE, nullptr);
        if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
            QSKIP("this system has no C.UTF-8 locale");
        QFETCH(QString, text);
        QFETCH(int, columns);
        const int measured = PrintableText::terminalWidth(text);
        std::setlocale(LC_CTYPE, before.c_str());
        QCOMPARE(measured, columns);
    }
};

QTEST_GUILESS_MAIN(TestPrintableText)
#include "test_printable_text.moc"
