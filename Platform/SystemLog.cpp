/*
 * Hands lines to one process-wide sink under a mutex, so lines from several threads arrive one at
 * a time and the sink is never swapped in mid-line. Trace lines first pass the debug switch of a
 * logging category, then go the same way.
 */
#include "Platform/SystemLog.h"

#include <QLoggingCategory>

#include <cstdio>
#include <mutex>

namespace {

// Starting at QtInfoMsg leaves debug off, and debug is the level isTracing() reads.
Q_LOGGING_CATEGORY(traceCategory, "zorvi.trace", QtInfoMsg)

void writeToStandardError(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

SystemLog::Sink &currentSink()
{
    static SystemLog::Sink sink = writeToStandardError;
    return sink;
}

// Lines come from the driver's thread too.
std::mutex &sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

void SystemLog::write(const QString &line)
{
    // The lock is held while the sink runs, so a sink must not call write() or setSink() itself:
    // std::mutex is not recursive.
    std::lock_guard lock(sinkMutex());
    currentSink()(line);
}

SystemLog::Sink SystemLog::setSink(Sink sink)
{
    std::lock_guard lock(sinkMutex());
    Sink previous = std::move(currentSink());
    // An empty sink puts standard error back, so write() always has something to call.
    currentSink() = sink ? std::move(sink) : Sink(writeToStandardError);
    return previous;
}

void SystemLog::trace(const QString &line)
{
    if (isTracing())
        write(line);
}

bool SystemLog::isTracing()
{
    return traceCategory().isDebugEnabled();
}

bool SystemLog::setTracing(bool on)
{
    const bool before = isTracing();
    const_cast<QLoggingCategory &>(traceCategory()).setEnabled(QtDebugMsg, on);
    return before;
}
