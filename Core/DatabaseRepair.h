#pragma once

#include "Core/DatabaseFile.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Puts a usable database file in place: the seed where there is none or an empty one, and, at
// start-up, in place of one that is damaged. A damaged file is moved aside, never deleted, and
// what can still be read from it is carried into the fresh copy. A file that
// cannot be opened at all is left where it is: its data may be fine. Every failure goes to
// the file's receiver.
class DatabaseRepair
{
public:
    struct MovedAside
    {
        QString path;
        QString movedTo;
        QString reason;

        // One line for the user: where the file went and why.
        QString description() const;
    };

    DatabaseRepair(DatabaseFile file, QString seedPath);

    // True when a file is in place, the seed's or one that was there.
    bool seedIfMissing() const;
    // The seeding, then the check: a damaged file is moved aside with `now` in its name. A file
    // without a settings row gets the seed's back, said in the log.
    std::optional<MovedAside> check(const QDateTime &now) const;

private:
    // Why the file counts as damaged; nothing when it is sound or cannot be looked at.
    std::optional<QString> damage() const;
    std::optional<QString> moveAside(const QDateTime &now) const;
    // The seed, filled by `fill` before it takes the file's place.
    bool placeSeed(const std::function<void(const QString &copy)> &fill = {}) const;
    void restoreSettings() const;

    DatabaseFile m_file;
    QString m_seedPath;
};
