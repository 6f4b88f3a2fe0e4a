#pragma once

#include "Core/DatabaseStatement.h"

#include <QString>

#include <memory>
#include <vector>

// One access sequence on the database file: open, prepare, bind, step, then finalize every
// statement and close, all when this object goes away. Nothing outlives the operation.
class DatabaseAccess
{
public:
    // A file that cannot be opened leaves the sequence closed: the operation does nothing.
    explicit DatabaseAccess(const QString &path);
    ~DatabaseAccess();
    DatabaseAccess(const DatabaseAccess &) = delete;
    DatabaseAccess &operator=(const DatabaseAccess &) = delete;

    bool isOpen() const { return m_database != nullptr; }

    // A statement that cannot be prepared stops the application.
    DatabaseStatement &prepare(const char *sql);
    // A statement that cannot be prepared gives nullptr.
    DatabaseStatement *tryPrepare(const char *sql);

private:
    sqlite3 *m_database = nullptr;
    std::vector<std::unique_ptr<DatabaseStatement>> m_statements;
};
