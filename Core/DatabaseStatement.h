#pragma once

#include <QString>

class DatabaseAccess;
struct sqlite3_stmt;

// One prepared statement of an access sequence; finalized by the sequence that prepared it.
// Once the sequence has failed, or when the statement could not be prepared, it does nothing.
class DatabaseStatement
{
public:
    // Null when the statement could not be prepared.
    DatabaseStatement(DatabaseAccess &access, sqlite3_stmt *statement);
    ~DatabaseStatement();
    DatabaseStatement(const DatabaseStatement &) = delete;
    DatabaseStatement &operator=(const DatabaseStatement &) = delete;

    // Parameters count from 1; texts are bound as UTF-8 copies.
    void bindText(int index, const QString &text);
    void bindNull(int index);
    void bindInteger(int index, int value);
    void bindReal(int index, double value);

    // Steps a select: true while it yields a row. Any other result ends the reading, and one
    // that is not the end fails the sequence.
    bool nextRow();
    // Columns count from 0; NULL reads as the empty text or 0.
    QString text(int column) const;
    int integer(int column) const;
    double real(int column) const;

    // Steps a delete, insert or update, which must finish; otherwise the sequence fails.
    void execute();
    // Makes the statement ready to run again with new parameters.
    void reset();

private:
    bool canRun() const;

    DatabaseAccess &m_access;
    sqlite3_stmt *m_statement;
};
