#include "Core/DatabaseAccess.h"

#include "Platform/AssertionStop.h"

#include <QFile>

#include <sqlite3.h>

#include <cstring>

namespace {
// Another Zorvi (the window and a command, say) may be writing at the same moment.
constexpr int busyTimeoutMilliseconds = 5000;
} // namespace

DatabaseAccess::DatabaseAccess(const QString &path)
{
    sqlite3 *database = nullptr;
    // Never create: a missing file is a file that cannot be opened.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &database, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(database);
        return;
    }
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);
    m_database = database;
}

DatabaseAccess::~DatabaseAccess()
{
    m_statements.clear();
    sqlite3_close(m_database);
}

DatabaseStatement *DatabaseAccess::tryPrepare(const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (!m_database || sqlite3_prepare_v2(m_database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_statements.push_back(std::make_unique<DatabaseStatement>(m_database, statement, sql));
    return m_statements.back().get();
}

DatabaseStatement &DatabaseAccess::prepare(const char *sql)
{
    if (DatabaseStatement *statement = tryPrepare(sql))
        return *statement;
    const char *message = std::strncmp(sql, "insert", 6) == 0 ? "Error while creating insert statement. '%1'"
                                                              : "Error while creating update statement. '%1'";
    AssertionStop::stop(QString::fromLatin1(message).arg(
        QString::fromUtf8(m_database ? sqlite3_errmsg(m_database) : "not open")));
}

void DatabaseAccess::beginTransaction()
{
    // Immediate: the write lock is taken now, so no other writer slips in between.
    prepare("begin immediate").execute();
}

void DatabaseAccess::commit()
{
    prepare("commit").execute();
}
