#pragma once

#include <QString>

#include <functional>

// The system log: plain lines. They go to standard error, where the desktop
// session's journal keeps them, unless a test has put a sink of its own in place.
class SystemLog
{
public:
    using Sink = std::function<void(const QString &line)>;

    static void write(const QString &line);

    // The application's ordinary steps (each network a scan lists, each row written, the ads'
    // and usage counts' comings and goings), kept out of the log unless asked for with --verbose
    // or QT_LOGGING_RULES="zorvi.trace.debug=true", so that the log holds what went wrong.
    static void trace(const QString &line);
    static bool isTracing();
    // Returns whether it was on before.
    static bool setTracing(bool on);

    // Returns the sink that was in place before.
    static Sink setSink(Sink sink);
};
