#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of an access sequence; finalized by the sequence that prepared it.
class DatabaseStatement
{
public:
    DatabaseStatement(sqlite3 *database, sqlite3_stmt *statement, const char *sql);
    ~DatabaseStatement();
    DatabaseStatement(const DatabaseStatement &) = delete;
    DatabaseStatement &operator=(const DatabaseStatement &) = delete;

    // Parameters count from 1; texts are bound as UTF-8 copies.
    void bindText(int index, const QString &text);
    void bindNull(int index);
    void bindInteger(int index, int value);
    void bindReal(int index, double value);

    // Steps a select: true while it yields a row. Any other result ends the reading.
    bool nextRow();
    // Columns count from 0; NULL reads as the empty text or 0.
    QString text(int column) const;
    int integer(int column) const;
    double real(int column) const;

    // Steps a delete, insert or update, which must finish; otherwise the application stops.
    void execute();
    // Makes the statement ready to run again with new parameters.
    void reset();

private:
    sqlite3 *m_database;
    sqlite3_stmt *m_statement;
    const char *m_sql;
};
