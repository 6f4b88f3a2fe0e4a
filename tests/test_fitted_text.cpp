#include "Gui/FittedText.h"

#include <QFontMetricsF>
#include <QTest>

// Names and detail lines that shrink to fit their place in a row or a header.
class TestFittedText : public QObject
{
    Q_OBJECT

    static QFont sized(int pixels, bool bold)
    {
        QFont font;
        font.setPixelSize(pixels);
        font.setBold(bold);
        return font;
    }

    static qreal advance(const QString &text, int pixels, bool bold)
    {
        return QFontMetricsF(sized(pixels, bold)).horizontalAdvance(text);
    }

private slots:
    void shrinksToASizeThatFits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("largest");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("smallest");
        QTest::newRow("fits as it is") << "Home" << 16 << true << 160.0 << 10;
        QTest::newRow("a name a little too long") << "Café Lumière Free Wi-Fi" << 16 << true << 160.0 << 10;
        QTest::newRow("a name far too long")
            << "Bäckerei Öztürk Gäste und Freunde" << 16 << true << 160.0 << 10;
        QTest::newRow("a detail line") << "MAC: 60:E3:27:D5:4A:8F  Channel: 11" << 12 << false << 160.0 << 10;
        // The one row with another floor, 14, so that a floor fixed at 10 would be noticed.
        QTest::newRow("a long header title with its floor")
            << "Automatic connection settings" << 20 << true << 200.0 << 14;
        QTest::newRow("emoji from a fallback font") << "Wohnung Müller ☕ 🏠 ☕ 🏠" << 16 << true << 160.0 << 10;
        QTest::newRow("no room at all") << "Linden Flat" << 16 << true << 0.0 << 10;
        // Empty text has an advance of 0, which is still more than -5, so even this must end at
        // the floor of 10. In the next row 0 fits into 10 and the full 16 is required.
        QTest::newRow("less than no room") << "" << 16 << true << -5.0 << 10;
        QTest::newRow("empty") << "" << 16 << true << 10.0 << 10;
        // Largest and floor are equal, so the search loop does not run and 10 is the only size
        // accepted.
        QTest::newRow("a font already at the floor")
            << "a rather long line of text" << 10 << false << 20.0 << 10;
    }

    void shrinksToASizeThatFits()
    {
        QFETCH(QString, text);
        QFETCH(int, largest);
        QFETCH(bool, bold);
        QFETCH(qreal, width);
        QFETCH(int, smallest);
        int best = smallest;
        for (int size = largest; size > smallest; --size) {
            if (advance(text, size, bold) <= width) {
                best = size;
                break;
            }
        }
        const int size = FittedText::pixelSize(sized(largest, bold), text, width, smallest);
        QVERIFY2(size >= smallest && size <= largest, qPrintable(QString::number(size)));
        if (size > smallest)
            QVERIFY2(advance(text, size, bold) <= width, qPrintable(QString::number(size)));
        // One pixel under the largest size that fits at the most, and the full size when it fits.
        QVERIFY2(size >= best - 1, qPrintable(QStringLiteral("%1 against %2").arg(size).arg(best)));
        if (best == largest)
            QCOMPARE(size, largest);

        // Told whole only when it is: then eliding it to the width leaves it as it is, so a row
        // may draw it without eliding. A size above the floor is always one the text fits.
        const FittedText::Fit fit = FittedText::fit(sized(largest, bold), text, width, smallest);
        QCOMPARE(fit.pixelSize, size);
        if (size > smallest || advance(text, largest, bold) <= width)
            QVERIFY(fit.whole);
        if (fit.whole) {
            QVERIFY(advance(text, size, bold) <= width);
            QCOMPARE(QFontMetricsF(sized(size, bold)).elidedText(text, Qt::ElideRight, width), text);
        }
    }
};

// Font metrics need a GUI application object, so the variant without one would not do here.
QTEST_MAIN(TestFittedText)
#include "test_fitted_text.moc"
