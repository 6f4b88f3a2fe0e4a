/*
 * Resolves a path that does not exist yet under a chosen umask and checks that the directory is
 * made with mode 0700.
 */
#include "Platform/DocumentsDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The data directory: made for its owner alone, whatever the umask.
class TestDocumentsDirectory : public QObject
{
    Q_OBJECT

private:
    static mode_t modeOf(const QString &path)
    {
        // The mask drops the file type and keeps the permission bits. A failed stat gives 0, which
        // cannot pass for the expected 0700.
        struct stat status = {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

private slots:
    void aNewDirectoryIsTheOwnersAlone_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<mode_t>("umask");
        QTest::newRow("one level, umask 022") << QStringLiteral("zorvi") << mode_t(022);
        // With no umask a plain mkdir asking for 0777 gets just that, and with 022 it gets 0755,
        // so neither row passes by luck.
        QTest::newRow("one level, no umask at all") << QStringLiteral("zorvi") << mode_t(0);
        QTest::newRow("below folders that are not there yet") << QStringLiteral("a/b/zorvi") << mode_t(022);
    }

    void aNewDirectoryIsTheOwnersAlone()
    {
        QFETCH(QString, relativePath);
        QFETCH(mode_t, umask);
        // The umask belongs to the whole process, so the guard puts it back even when a failed
        // check returns early.
        const mode_t previousUmask = ::umask(umask);
        const auto restoreUmask = qScopeGuard([previousUmask] { ::umask(previousUmask); });
        QTemporaryDir parent;
        const QString path = parent.filePath(relativePath);
        // This call creates the directory as well as naming it, so the checks on disk have to
        // follow it.
        QCOMPARE(DocumentsDirectory::resolve(path), QDir::cleanPath(path));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(modeOf(path), mode_t(0700));
    }
};

QTEST_GUILESS_MAIN(TestDocumentsDirectory)
#include "test_documents_directory.moc"
