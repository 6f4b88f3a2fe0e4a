#pragma once

#include <QString>

#include <functional>

// The system log: plain lines with no levels. They go to standard error, where the desktop
// session's journal keeps them, unless a test has put a sink of its own in place.
class SystemLog
{
public:
    using Sink = std::function<void(const QString &line)>;

    static void write(const QString &line);

    // Returns the sink that was in place before.
    static Sink setSink(Sink sink);
};
