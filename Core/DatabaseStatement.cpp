/*
 * Runs one SQLite statement on behalf of an access and passes unexpected step results to it as
 * failures. Callers bind parameters, then either call execute() once or loop on nextRow() and read
 * columns while it returns true. Before another run, reset() must come ahead of the new bindings,
 * since it clears them.
 */
#include "Core/DatabaseStatement.h"

#include "Core/DatabaseAccess.h"

#include <sqlite3.h>

DatabaseStatement::DatabaseStatement(DatabaseAccess &access, sqlite3_stmt *statement)
    : m_access(access), m_statement(statement)
{
}

DatabaseStatement::~DatabaseStatement()
{
    sqlite3_reset(m_statement);
    sqlite3_finalize(m_statement);
}

void DatabaseStatement::bindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // A null pointer would bind NULL; the empty text must stay a text.
    const char *bytes = utf8.isNull() ? "" : utf8.constData();
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, as utf8 is gone on return.
    sqlite3_bind_text(m_statement, index, bytes, static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void DatabaseStatement::bindNull(int index)
{
    sqlite3_bind_null(m_statement, index);
}

void DatabaseStatement::bindInteger(int index, int value)
{
    sqlite3_bind_int(m_statement, index, value);
}

void DatabaseStatement::bindReal(int index, double value)
{
    sqlite3_bind_double(m_statement, index, value);
}

void DatabaseStatement::reset()
{
    // SQLite takes no null statement for clearing its bindings.
    if (!m_statement)
        return;
    sqlite3_reset(m_statement);
    // A reset alone keeps old bindings; clearing them makes a parameter left unbound NULL instead
    // of the previous run's value.
    sqlite3_clear_bindings(m_statement);
}

bool DatabaseStatement::canRun() const
{
    return m_statement && m_access.isOpen();
}

bool DatabaseStatement::nextRow()
{
    if (!canRun())
        return false;
    const int result = sqlite3_step(m_statement);
    // Both the end of the rows and a failure return false; only the failure reaches the access.
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        m_access.fail(DatabaseError::Operation::Read);
    return result == SQLITE_ROW;
}

QString DatabaseStatement::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return QStringLiteral("");
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

int DatabaseStatement::integer(int column) const
{
    return sqlite3_column_int(m_statement, column);
}

double DatabaseStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

void DatabaseStatement::execute()
{
    // A returned row counts as failure too, so this does not suit a select.
    if (canRun() && sqlite3_step(m_statement) != SQLITE_DONE)
        m_access.fail(DatabaseError::Operation::Write);
}
