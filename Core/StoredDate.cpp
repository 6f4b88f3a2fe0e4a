#include "Core/StoredDate.h"

namespace {

const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

QString StoredDate::text(const QDateTime &moment)
{
    return moment.toLocalTime().toString(pattern);
}

std::optional<QString> StoredDate::reformatted(const QString &stored)
{
    const QDateTime moment = QDateTime::fromString(stored, pattern);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toString(pattern);
}
