#include "Core/DatabaseAccess.h"

#include <QFile>

#include <sqlite3.h>

DatabaseAccess::DatabaseAccess(DatabaseFile file) : m_file(std::move(file))
{
    sqlite3 *database = nullptr;
    // Never create: a missing file is a file that cannot be opened. One access is one thread's,
    // so the connection goes without SQLite's locks around every call.
    if (sqlite3_open_v2(QFile::encodeName(m_file.path()).constData(), &database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        fail(DatabaseError::Operation::Read, database);
        sqlite3_close(database);
        return;
    }
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);
    m_database = database;
}

DatabaseAccess::~DatabaseAccess()
{
    // Statements go first, because sqlite3_close() refuses to close a connection that still has
    // unfinalized ones.
    m_statements.clear();
    sqlite3_close(m_database);
}

DatabaseStatement &DatabaseAccess::prepare(const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (isOpen() && sqlite3_prepare_v2(m_database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
        // Preparing reads the file's schema.
        fail(DatabaseError::Operation::Read);
    }
    // Held by pointer, so that references given out earlier stay valid when the vector grows.
    m_statements.push_back(std::make_unique<DatabaseStatement>(*this, statement));
    return *m_statements.back();
}

void DatabaseAccess::beginTransaction()
{
    // Immediate: the write lock is taken now, so no other writer slips in between.
    prepare("begin immediate").execute();
}

bool DatabaseAccess::commit()
{
    prepare("commit").execute();
    // Also false when an earlier statement failed, since the commit then did nothing.
    return isOpen();
}

int DatabaseAccess::changedRows() const
{
    return m_database ? sqlite3_changes(m_database) : 0;
}

void DatabaseAccess::fail(DatabaseError::Operation operation)
{
    fail(operation, m_database);
}

void DatabaseAccess::fail(DatabaseError::Operation operation, sqlite3 *database)
{
    failWith(DatabaseError::ofConnection(m_file.path(), operation, database));
}

void DatabaseAccess::fail(DatabaseError::Operation operation, const QString &reason)
{
    failWith({m_file.path(), operation, reason});
}

void DatabaseAccess::failWith(const DatabaseError &error)
{
    // Later failures mostly follow from the first, so they are neither kept nor reported.
    if (m_error)
        return;
    m_error = error;
    m_file.report(error);
}
