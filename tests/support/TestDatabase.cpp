/*
 * Copies the seed database into a temporary directory and works on that file in two ways: through
 * SQLite connections opened afresh for each call, and as raw bytes for damaging pages. Failures of
 * the set-up and of the SQL helpers end the test run through qFatal, while readableRows() hands
 * its error back, so that a damaged file can be examined.
 */
#include "support/TestDatabase.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

TestDatabase::TestDatabase()
{
    QFile seed(QStringLiteral(":/zorvi2010.sqlite"));
    // A file copied out of Qt's resources is read-only, so the owner's write permission is added
    // for the later changes.
    if (!seed.copy(path()) ||
        !QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qFatal("cannot copy the seed database");
}

QString TestDatabase::path() const
{
    return m_directory.filePath(QStringLiteral("zorvi2010.sqlite"));
}

namespace {

sqlite3 *openOrDie(const QString &path)
{
    sqlite3 *database = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &database, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    return database;
}

} // namespace

void TestDatabase::exec(const QString &sql) const
{
    sqlite3 *database = openOrDie(path());
    char *error = nullptr;
    if (sqlite3_exec(database, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql), error);
    sqlite3_close(database);
}

QList<QVariantList> TestDatabase::rows(const QString &sql) const
{
    QString error;
    const QList<QVariantList> result = readableRows(path(), sql, &error);
    if (!error.isEmpty())
        qFatal("%s: %s", qPrintable(sql), qPrintable(error));
    return result;
}

QList<QVariantList> TestDatabase::readableRows(const QString &path, const QString &sql, QString *error)
{
    sqlite3 *database = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(database, sql.toUtf8().constData(), -1, &statement, nullptr);
    QList<QVariantList> result;
    // Stays at SQLITE_DONE only if the loop ends normally; a statement that failed to prepare is
    // null and skips the loop, which the check below tests separately.
    int step = SQLITE_DONE;
    while (statement && (step = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                row << sqlite3_column_int64(statement, column);
                break;
            case SQLITE_FLOAT:
                row << sqlite3_column_double(statement, column);
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            // Text and blobs both end here, read as UTF-8.
            default:
                row << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
            }
        }
        result << row;
    }
    // Read before the connection closes, since the message belongs to it. Rows gathered before the
    // failure are still returned.
    if (error && (!statement || step != SQLITE_DONE))
        *error = QString::fromUtf8(sqlite3_errmsg(database));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return result;
}

QByteArray TestDatabase::fileBytes() const
{
    QFile file(path());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void TestDatabase::replaceBytes(const QByteArray &bytes) const
{
    QFile file(path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path()));
}

void TestDatabase::overwritePageOf(const QString &table) const
{
    // SQLite's schema table gives the page where the table's tree starts; a name that is not in it
    // would leave no row to index.
    overwritePage(rows(QStringLiteral("select rootpage from sqlite_master where name='%1'").arg(table))[0][0]
                      .toLongLong());
}

void TestDatabase::overwritePage(qint64 page) const
{
    const qint64 pageSize = rows(QStringLiteral("pragma page_size"))[0][0].toLongLong();
    QByteArray bytes = fileBytes();
    // Pages count from 1, so with a page size of 4096, page 3 covers bytes 8192 to 12287.
    const qint64 start = (page - 1) * pageSize;
    // A pattern that varies with the offset, the same on every run: 0xa5 at offset 8192, 0xa4 at
    // 8193.
    for (qint64 offset = start; offset < start + pageSize; ++offset)
        bytes[offset] = char(0xa5 ^ (offset & 0xff));
    replaceBytes(bytes);
}

std::shared_ptr<void> TestDatabase::exclusiveLock() const
{
    sqlite3 *database = openOrDie(path());
    if (sqlite3_exec(database, "begin exclusive", nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("cannot lock %s", qPrintable(path()));
    // The deleter is fixed here for sqlite3 and survives the conversion to shared_ptr<void>, so
    // dropping the last handle rolls back, which releases the lock, and then closes the
    // connection.
    return std::shared_ptr<sqlite3>(database, [](sqlite3 *locked) {
        sqlite3_exec(locked, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(locked);
    });
}
