#include "Gui/TabBar.h"

#include <QFontMetrics>
#include <QTest>

// The tab bar's texts, measured once and kept: what is kept must follow the bar's font and texts.
class TestTabBar : public QObject
{
    Q_OBJECT

    // The width the bar gives the tab's text: the text's own, as its font measures it now.
    static int shownWidth(const TabBar &bar, int tab) { return bar.textRect(tab).width() - 2; }

    static int measured(const TabBar &bar, int tab)
    {
        return QFontMetrics(bar.font()).horizontalAdvance(bar.tabText(tab));
    }

private slots:
    void theTextsAreMeasuredInTheFontAndWordsOfNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a larger font") << "font";
        QTest::newRow("a style sheet's font") << "style sheet";
        QTest::newRow("another language's words") << "text";
        QTest::newRow("two tabs of one text, one renamed") << "twin";
    }

    void theTextsAreMeasuredInTheFontAndWordsOfNow()
    {
        QFETCH(QString, change);
        TabBar bar;
        bar.setExpanding(true);
        bar.setIconSize(QSize(24, 24));
        QFont font = bar.font();
        font.setPixelSize(11);
        bar.setFont(font);
        bar.addTab(QStringLiteral("Networks"));
        bar.addTab(change == u"twin" ? QStringLiteral("Networks") : QStringLiteral("About"));
        bar.resize(1200, 60);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        for (int tab = 0; tab < bar.count(); ++tab)
            QCOMPARE(shownWidth(bar, tab), measured(bar, tab));
        const int before = shownWidth(bar, 0);

        if (change == u"font") {
            font.setPixelSize(22);
            bar.setFont(font);
        } else if (change == u"style sheet") {
            bar.setStyleSheet(QStringLiteral("TabBar { font-size: 22px; }"));
        } else if (change == u"text") {
            bar.setTabText(0, QStringLiteral("Netzwerke in der Nähe"));
        } else {
            bar.setTabText(1, QStringLiteral("Über"));
        }
        QTest::qWait(1);
        for (int tab = 0; tab < bar.count(); ++tab)
            QCOMPARE(shownWidth(bar, tab), measured(bar, tab));
        if (change != u"twin")
            QVERIFY2(shownWidth(bar, 0) > before, qPrintable(QString::number(shownWidth(bar, 0))));
        // The tab is as wide as its text asks, and wider than the icon alone.
        QVERIFY(bar.tabRect(0).width() >= measured(bar, 0));
    }
};

QTEST_MAIN(TestTabBar)
#include "test_tab_bar.moc"
