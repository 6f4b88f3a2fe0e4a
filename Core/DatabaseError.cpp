/*
 * Captures a failed SQLite operation as a path, an operation and a reason, and turns them into one
 * localized line on request.
 */
#include "Core/DatabaseError.h"

#include "Platform/LocalizedStringTable.h"

#include <sqlite3.h>

#include <cstring>

DatabaseError DatabaseError::ofConnection(QString path, Operation operation, sqlite3 *database)
{
    // The low byte is the primary result code: the extended 266, SQLITE_IOERR_READ, becomes 10,
    // SQLITE_IOERR, and so still matches the test below.
    const int code = sqlite3_errcode(database) & 0xff;
    const int systemError = sqlite3_system_errno(database);
    const QString reason = (code == SQLITE_CANTOPEN || code == SQLITE_IOERR) && systemError != 0
                               ? QString::fromLocal8Bit(std::strerror(systemError))
                               : QString::fromUtf8(sqlite3_errmsg(database));
    return {std::move(path), operation, reason};
}

QString DatabaseError::description() const
{
    const char *key = operation == Operation::Create  ? "databaseCannotCreateKey"
                      : operation == Operation::Read  ? "databaseCannotReadKey"
                      : operation == Operation::Write ? "databaseCannotWriteKey"
                                                      : "databaseCannotMoveAsideKey";
    return localizedString(key).arg(path, reason);
}
