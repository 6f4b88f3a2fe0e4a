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

    // What runs between the two is written whole or not at all: a sequence that ends without
    // its commit, because a statement stopped the application, is rolled back when it closes.
    void beginTransaction();
    void commit();

private:
    sqlite3 *m_database = nullptr;
    std::vector<std::unique_ptr<DatabaseStatement>> m_statements;
};
