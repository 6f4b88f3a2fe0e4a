#include "Core/DatabaseRepair.h"

#include "Core/DatabaseAccess.h"
#include "Platform/LocalizedStringTable.h"
#include "Platform/SystemLog.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Connection openConnection(const QString &path, int flags)
{
    sqlite3 *database = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &database, flags, nullptr);
    sqlite3_busy_timeout(database, DatabaseAccess::busyTimeoutMilliseconds);
    return Connection(database, &sqlite3_close);
}

Statement prepared(sqlite3 *database, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(database, sql.toUtf8().constData(), -1, &statement, nullptr);
    return Statement(statement, &sqlite3_finalize);
}

bool isDamage(int result)
{
    const int code = result & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

QString quoted(const char *name)
{
    return u'"' + QString::fromUtf8(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

std::optional<qint64> firstRowAtOrAfter(sqlite3_stmt *probe, qint64 bound)
{
    sqlite3_bind_int64(probe, 1, bound);
    const std::optional<qint64> row =
        sqlite3_step(probe) == SQLITE_ROW ? std::optional(sqlite3_column_int64(probe, 0)) : std::nullopt;
    sqlite3_reset(probe);
    return row;
}

// The first bound past a damaged stretch of the table, which starts at the rowid `failed`,
// from which SQLite can seek and read again; none when there is no such bound. The probe is a
// select of the first rowid at or past its parameter.
std::optional<qint64> readableAfter(sqlite3_stmt *probe, qint64 failed)
{
    const auto readable = [probe](qint64 bound) {
        sqlite3_bind_int64(probe, 1, bound);
        const int result = sqlite3_step(probe);
        sqlite3_reset(probe);
        return result == SQLITE_ROW || result == SQLITE_DONE;
    };
    // Offsets from `failed`, unsigned so that the widest stretch of rowids still fits.
    const quint64 room = quint64(std::numeric_limits<qint64>::max()) - quint64(failed);
    const auto at = [failed](quint64 offset) { return qint64(quint64(failed) + offset); };
    if (room == 0)
        return std::nullopt;
    quint64 step = 1;
    while (!readable(at(step))) {
        if (step > room / 2)
            return std::nullopt;
        step *= 2;
    }
    // The first readable bound lies past step / 2 and at most at step.
    quint64 unreadable = step / 2;
    quint64 first = step;
    while (first - unreadable > 1) {
        const quint64 middle = unreadable + (first - unreadable) / 2;
        (readable(at(middle)) ? first : unreadable) = middle;
    }
    return at(first);
}

// Copies the rows of `table` from one connection into the other as far as they can be read,
// going on past a damaged page from the next one SQLite can reach, and replacing the target's
// rows when there is at least one. Gives the rows copied. Two connections, so that a damaged
// page that stops the reading cannot roll the writing back.
int copyRows(sqlite3 *source, sqlite3 *target, const char *table, bool replace)
{
    const Statement select = prepared(
        source, QStringLiteral("select rowid, * from %1 where rowid >= ? order by rowid").arg(quoted(table)));
    const Statement probe = prepared(
        source,
        QStringLiteral("select rowid from %1 where rowid >= ? order by rowid limit 1").arg(quoted(table)));
    if (!select || !probe)
        return 0;
    QStringList columns;
    QStringList parameters;
    for (int column = 1; column < sqlite3_column_count(select.get()); ++column) {
        columns << quoted(sqlite3_column_name(select.get(), column));
        parameters << QStringLiteral("?");
    }
    const Statement insert =
        prepared(target, QStringLiteral("insert into %1(%2) values(%3)")
                             .arg(quoted(table), columns.join(u','), parameters.join(u',')));
    if (!insert)
        return 0;
    int copied = 0;
    std::optional<qint64> from = std::numeric_limits<qint64>::min();
    // A damaged tree can send the reading back and forth; past this many damaged stretches the
    // rest is left in the file moved aside, which keeps every byte.
    constexpr int damagedStretchesToPass = 1000;
    for (int stretch = 0; from && stretch <= damagedStretchesToPass; ++stretch) {
        sqlite3_bind_int64(select.get(), 1, *from);
        qint64 failed = *from;
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
            if (copied == 0 && replace)
                sqlite3_exec(target, QStringLiteral("delete from %1").arg(quoted(table)).toUtf8().constData(),
                             nullptr, nullptr, nullptr);
            for (int column = 0; column < columns.size(); ++column)
                sqlite3_bind_value(insert.get(), column + 1, sqlite3_column_value(select.get(), column + 1));
            if (sqlite3_step(insert.get()) != SQLITE_DONE)
                return copied;
            sqlite3_reset(insert.get());
            ++copied;
            failed =
                std::min(sqlite3_column_int64(select.get(), 0), std::numeric_limits<qint64>::max() - 1) + 1;
        }
        sqlite3_reset(select.get());
        if (result == SQLITE_DONE)
            break;
        // The row the reading stopped at, when SQLite can still find it, is passed over whole:
        // otherwise a row it finds but cannot read is met again at every next rowid.
        if (const std::optional<qint64> stopped = firstRowAtOrAfter(probe.get(), failed))
            failed = std::max(failed, *stopped);
        from = readableAfter(probe.get(), failed);
    }
    return copied;
}

} // namespace

QString DatabaseRepair::MovedAside::description() const
{
    return localizedString("databaseMovedAsideKey").arg(path, reason, movedTo);
}

DatabaseRepair::DatabaseRepair(DatabaseFile file, QString seedPath)
    : m_file(std::move(file)), m_seedPath(std::move(seedPath))
{
}

bool DatabaseRepair::seedIfMissing() const
{
    const QFileInfo file(m_file.path());
    if (file.exists() && file.size() > 0)
        return true;
    // An empty file holds nothing to keep; SQLite would take it for an empty database.
    if (file.exists() && !QFile::remove(m_file.path())) {
        m_file.report(
            {m_file.path(), DatabaseError::Operation::Create, localizedString("databaseEmptyFileKey")});
        return false;
    }
    return placeSeed();
}

std::optional<DatabaseRepair::MovedAside> DatabaseRepair::check(const QDateTime &now) const
{
    if (!seedIfMissing())
        return std::nullopt;
    if (const std::optional<QString> reason = damage()) {
        const std::optional<QString> movedTo = moveAside(now);
        if (!movedTo)
            return std::nullopt;
        placeSeed([&](const QString &copy) {
            const Connection damaged = openConnection(*movedTo, SQLITE_OPEN_READONLY);
            const Connection fresh = openConnection(copy, SQLITE_OPEN_READWRITE);
            sqlite3_exec(fresh.get(), "begin", nullptr, nullptr, nullptr);
            for (const char *table : {"known_list", "ignore_list", "setup_tab"})
                copyRows(damaged.get(), fresh.get(), table, true);
            sqlite3_exec(fresh.get(), "commit", nullptr, nullptr, nullptr);
        });
        return MovedAside{m_file.path(), *movedTo, *reason};
    }
    restoreSettings();
    return std::nullopt;
}

std::optional<QString> DatabaseRepair::damage() const
{
    // For writing, as every access opens it: a journal left by a crash is played back first,
    // and none is left behind to be played into a fresh copy.
    const Connection database = openConnection(m_file.path(), SQLITE_OPEN_READWRITE);
    if (sqlite3_errcode(database.get()) != SQLITE_OK) {
        m_file.report(
            DatabaseError::ofConnection(m_file.path(), DatabaseError::Operation::Read, database.get()));
        return std::nullopt;
    }
    const Statement check = prepared(database.get(), QStringLiteral("pragma quick_check"));
    const int result = check ? sqlite3_step(check.get()) : sqlite3_errcode(database.get());
    if (result == SQLITE_ROW) {
        const QString verdict =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check.get(), 0)));
        if (verdict == u"ok")
            return std::nullopt;
        // One line: the problems without the heading SQLite puts over them.
        QStringList problems = verdict.split(u'\n', Qt::SkipEmptyParts);
        problems.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("***")); });
        return problems.join(QStringLiteral("; "));
    }
    if (isDamage(result))
        return QString::fromUtf8(sqlite3_errmsg(database.get()));
    // Busy, or the disk failing: nothing says the file itself is at fault.
    m_file.report(DatabaseError::ofConnection(m_file.path(), DatabaseError::Operation::Read, database.get()));
    return std::nullopt;
}

std::optional<QString> DatabaseRepair::moveAside(const QDateTime &now) const
{
    const QString stamped =
        m_file.path() + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1;; ++attempt) {
        const QString target = attempt == 1 ? stamped : stamped + u'-' + QString::number(attempt);
        // Never over an earlier one: Qt's rename refuses an existing target.
        if (QFileInfo::exists(target))
            continue;
        QFile file(m_file.path());
        if (!file.rename(target)) {
            m_file.report({m_file.path(), DatabaseError::Operation::MoveAside, file.errorString()});
            return std::nullopt;
        }
        return target;
    }
}

bool DatabaseRepair::placeSeed(const std::function<void(const QString &copy)> &fill) const
{
    // Written beside the target and renamed into place, so a failed copy never leaves a
    // half-written file that would be taken for the database from then on. The copy is
    // readable by its owner alone, whatever the seed's own mode.
    QFile seed(m_seedPath);
    QFile copy(m_file.path() + QStringLiteral(".part"));
    const auto writeCopy = [&] {
        if (!seed.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = seed.readAll();
        const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // A new file only, so that a symbolic link left at its name is never written through.
        QFile::remove(copy.fileName());
        return copy.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly) &&
               copy.setPermissions(ownerOnly) && copy.write(bytes) == bytes.size() && copy.flush();
    };
    const bool copied = writeCopy();
    copy.close();
    if (copied && fill)
        fill(copy.fileName());
    if (copied && copy.rename(m_file.path()))
        return true;
    // The reason names the file that failed, the seed or the copy.
    const QString reason = seed.error() != QFileDevice::NoError
                               ? seed.fileName() + QStringLiteral(": ") + seed.errorString()
                               : copy.fileName() + QStringLiteral(": ") + copy.errorString();
    copy.remove();
    m_file.report({m_file.path(), DatabaseError::Operation::Create, reason});
    return false;
}

void DatabaseRepair::restoreSettings() const
{
    const Connection database = openConnection(m_file.path(), SQLITE_OPEN_READWRITE);
    {
        const Statement count = prepared(database.get(), QStringLiteral("select count(*) from setup_tab"));
        // A file without the table is left to the readers, which say so.
        if (!count || sqlite3_step(count.get()) != SQLITE_ROW || sqlite3_column_int(count.get(), 0) > 0)
            return;
    }
    QFile seedFile(m_seedPath);
    QByteArray bytes = seedFile.open(QIODevice::ReadOnly) ? seedFile.readAll() : QByteArray();
    const Connection seed = openConnection(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE);
    sqlite3_deserialize(seed.get(), "main", reinterpret_cast<unsigned char *>(bytes.data()), bytes.size(),
                        bytes.size(), SQLITE_DESERIALIZE_READONLY);
    if (copyRows(seed.get(), database.get(), "setup_tab", false) == 0) {
        m_file.report(
            DatabaseError::ofConnection(m_file.path(), DatabaseError::Operation::Write, database.get()));
        return;
    }
    SystemLog::write(
        QStringLiteral("%1 had no settings; the seed's settings were put back").arg(m_file.path()));
}
