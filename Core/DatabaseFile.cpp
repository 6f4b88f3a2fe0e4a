/*
 * Hands each reported failure to the receiver given at construction, or logs its description when
 * that receiver is empty.
 */
#include "Core/DatabaseFile.h"

#include "Platform/SystemLog.h"

DatabaseFile::DatabaseFile(QString path, ErrorReceiver receiver)
    : m_path(std::move(path)), m_receiver(std::move(receiver))
{
}

void DatabaseFile::report(const DatabaseError &error) const
{
    if (m_receiver)
        m_receiver(error);
    else
        SystemLog::write(error.description());
}
