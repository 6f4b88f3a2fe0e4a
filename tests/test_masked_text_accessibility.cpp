#include "Gui/MaskedTextAccessibility.h"

#include <QApplication>
#include <QLineEdit>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>

// The masking handler where it stands in the application: first, with Qt's own hand-over to
// the platform's bridge behind it.
class TestMaskedTextAccessibility : public QObject
{
    Q_OBJECT

private:
    static inline QAccessible::UpdateHandler s_behind = nullptr;
    static inline int s_seen = 0;

    // A handler installed after ours, as an accessibility tool in the process might, that
    // calls ours in turn.
    static void inFront(QAccessibleEvent *event)
    {
        ++s_seen;
        s_behind(event);
    }

private slots:
    void initTestCase()
    {
        QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
    }

    void aHandlerInstalledAfterOursStaysInPlace()
    {
        MaskedTextAccessibility::install();
        s_behind = QAccessible::installUpdateHandler(inFront);
        QVERIFY(s_behind);
        QLineEdit field;
        field.setEchoMode(QLineEdit::Password);
        field.show();
        QTest::keyClicks(&field, QStringLiteral("secret"));
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("secre"));
        QVERIFY(s_seen > 0);
        QVERIFY(QAccessible::installUpdateHandler(inFront) == &inFront);
    }
};

QTEST_MAIN(TestMaskedTextAccessibility)
#include "test_masked_text_accessibility.moc"
