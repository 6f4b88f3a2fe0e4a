#pragma once

#include <QString>

struct sqlite3;

// Why the database file did not serve an operation. The reason is SQLite's or the system's
// own text; never anything that was being written.
struct DatabaseError
{
    enum class Operation
    {
        Create,
        Read,
        Write,
        MoveAside
    };

    // The connection's latest failure. SQLite says only "unable to open database file" or
    // "disk I/O error" where the system says why; its words are taken then.
    static DatabaseError ofConnection(QString path, Operation operation, sqlite3 *database);

    QString path;
    Operation operation = Operation::Read;
    QString reason;

    // "cannot write /path/zorvi2010.sqlite: attempt to write a readonly database"
    QString description() const;

    friend bool operator==(const DatabaseError &, const DatabaseError &) = default;
};
