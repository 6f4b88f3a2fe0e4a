#pragma once

#include "Core/DatabaseFile.h"
#include "Core/DatabaseStatement.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

// One access sequence on the database file: open, prepare, bind, step, then finalize every
// statement and close, all when this object goes away. Nothing outlives the operation.
//
// The first failure (the file cannot be opened, a statement cannot be prepared or does not
// finish) is reported to the file's receiver and ends the sequence: every statement after it
// does nothing, reads no rows, and a transaction under way is rolled back on close.
class DatabaseAccess
{
public:
    // Another Zorvi (the window and a command, say) may be writing at the same moment.
    static constexpr int busyTimeoutMilliseconds = 5000;

    explicit DatabaseAccess(DatabaseFile file);
    ~DatabaseAccess();
    DatabaseAccess(const DatabaseAccess &) = delete;
    DatabaseAccess &operator=(const DatabaseAccess &) = delete;

    // Open, and nothing has failed yet.
    bool isOpen() const { return m_database && !m_error; }

    // A statement that cannot be prepared fails the sequence and gives one that does nothing.
    DatabaseStatement &prepare(const char *sql);

    // What runs between the two is written whole or not at all. Commit is true once written.
    void beginTransaction();
    bool commit();

    // Rows the latest insert, update or delete changed.
    int changedRows() const;

    // Records the connection's latest failure, or this reason, as the sequence's, unless one
    // came before.
    void fail(DatabaseError::Operation operation);
    void fail(DatabaseError::Operation operation, const QString &reason);

private:
    void fail(DatabaseError::Operation operation, sqlite3 *database);
    void failWith(const DatabaseError &error);

    DatabaseFile m_file;
    sqlite3 *m_database = nullptr;
    std::optional<DatabaseError> m_error;
    std::vector<std::unique_ptr<DatabaseStatement>> m_statements;
};
