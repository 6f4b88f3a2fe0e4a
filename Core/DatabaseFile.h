#pragma once

#include "Core/DatabaseError.h"

#include <QString>

#include <functional>

// The database file, and who is told when it fails.
class DatabaseFile
{
public:
    using ErrorReceiver = std::function<void(const DatabaseError &error)>;

    // Without a receiver, failures go to the system log.
    explicit DatabaseFile(QString path, ErrorReceiver receiver = {});

    const QString &path() const { return m_path; }
    void report(const DatabaseError &error) const;

private:
    QString m_path;
    ErrorReceiver m_receiver;
};
