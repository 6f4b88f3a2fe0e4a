#include "Core/DatabaseStatement.h"

#include "Platform/AssertionStop.h"

#include <sqlite3.h>

#include <cstring>

DatabaseStatement::DatabaseStatement(sqlite3 *database, sqlite3_stmt *statement, const char *sql)
    : m_database(database), m_statement(statement), m_sql(sql)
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
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool DatabaseStatement::nextRow()
{
    return sqlite3_step(m_statement) == SQLITE_ROW;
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
    if (sqlite3_step(m_statement) == SQLITE_DONE)
        return;
    const char *message =
        std::strncmp(m_sql, "delete", 6) == 0 ? "Error while deleting. '%1'" : "Error while updating. '%1'";
    AssertionStop::stop(QString::fromLatin1(message).arg(QString::fromUtf8(sqlite3_errmsg(m_database))));
}
