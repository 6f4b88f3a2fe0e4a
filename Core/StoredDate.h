#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Dates in the database: local wall-clock time as "yyyy-MM-dd HH:mm:ss", with no time zone.
namespace StoredDate {

QString text(const QDateTime &moment);
// The stored text read as a wall-clock moment; none when it is not in the pattern.
std::optional<QDateTime> read(const QString &stored);
// The stored text read and written again; none when it is not in the pattern.
std::optional<QString> reformatted(const QString &stored);

} // namespace StoredDate
