#pragma once

#include "Platform/SystemLog.h"

#include <QStringList>

// Collects the log lines written while it lives, the ordinary steps' too, for tests.
class LogCapture
{
public:
    LogCapture()
        : m_previous(SystemLog::setSink([this](const QString &line) { m_lines << line; })),
          m_wasTracing(SystemLog::setTracing(true))
    {
    }
    ~LogCapture()
    {
        SystemLog::setTracing(m_wasTracing);
        SystemLog::setSink(std::move(m_previous));
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
    SystemLog::Sink m_previous;
    bool m_wasTracing;
};
