#include "Platform/SystemLog.h"

#include <cstdio>

namespace {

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

} // namespace

void SystemLog::write(const QString &line)
{
    currentSink()(line);
}

SystemLog::Sink SystemLog::setSink(Sink sink)
{
    Sink previous = std::move(currentSink());
    currentSink() = sink ? std::move(sink) : Sink(writeToStandardError);
    return previous;
}
