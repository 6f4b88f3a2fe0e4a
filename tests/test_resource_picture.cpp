/*
 * Draws the same resource once through ResourcePicture and once through QIcon and compares the
 * images, and searches the process's own memory map for Qt's image plugins. Qt Test runs the slots
 * in the order they are declared, and that order counts: reading through QIcon can load plugins
 * that stay for the rest of the process, so the plugin check comes first.
 */
#include "Gui/ResourcePicture.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QIcon>
#include <QTest>

// Our pictures, read as PNG: the same pixels as Qt's own reading of the file, and no image
// plugin of Qt's loaded for them.
class TestResourcePicture : public QObject
{
    Q_OBJECT

    static bool imagePluginLoaded()
    {
        // Linux lists the path of a mapped library here, so a loaded plugin shows by its
        // directory.
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    }

private slots:
    // First, before anything else of this process reads an image.
    void needsNoImagePlugin()
    {
        // With a plugin already loaded, the check after the loop would say nothing about
        // ResourcePicture.
        QVERIFY(!imagePluginLoaded());
        for (const QString &file : {QStringLiteral("tab_home.png"), QStringLiteral("lock.png")})
            QVERIFY(!ResourcePicture::icon(file).isNull());
        QVERIFY(!imagePluginLoaded());
    }

    void drawsAsQtsReadingOfTheFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::newRow("a tab at its size") << "tab_home.png" << 24;
        QTest::newRow("a row's lock at its size") << "lock.png" << 30;
        QTest::newRow("a signal scaled down") << "wifi3.png" << 20;
        QTest::newRow("the window's icon, large") << "zorvi.png" << 256;
        QTest::newRow("a picture of a layout") << "setuphelp.png" << 44;
    }

    void drawsAsQtsReadingOfTheFile()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        const QImage ours = ResourcePicture::icon(file).pixmap(size, size).toImage();
        const QImage qts = QIcon(QStringLiteral(":/images/") + file).pixmap(size, size).toImage();
        // Two null images compare equal, so a picture that neither side could read would otherwise
        // pass.
        QVERIFY(!ours.isNull());
        QCOMPARE(ours, qts);
    }

    void aMissingPictureIsEmptyAndSaid()
    {
        const LogCapture log;
        QVERIFY(ResourcePicture::icon(QStringLiteral("no-such-picture.png")).isNull());
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().contains(u":/images/no-such-picture.png"),
                 qPrintable(log.lines().first()));
    }
};

QTEST_MAIN(TestResourcePicture)
#include "test_resource_picture.moc"
