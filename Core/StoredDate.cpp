#include "Core/StoredDate.h"

namespace {

const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

QString StoredDate::text(const QDateTime &moment)
{
    return moment.toLocalTime().toString(pattern);
}

std::optional<QDateTime> StoredDate::read(const QString &stored)
{
    // Read as wall-clock time with no zone: a time that a clock change skipped is still a date.
    if (stored.size() != 19 || stored[10] != u' ')
        return std::nullopt;
    const QDate day = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(stored.mid(11), QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

std::optional<QString> StoredDate::reformatted(const QString &stored)
{
    const std::optional<QDateTime> moment = read(stored);
    return moment ? std::optional(moment->toString(pattern)) : std::nullopt;
}
