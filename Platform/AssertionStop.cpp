/*
 * Ends the process through a replaceable handler, by default one that logs the message and exits
 * with a failure status.
 */
#include "Platform/AssertionStop.h"

#include "Platform/SystemLog.h"

#include <cstdlib>

namespace {

[[noreturn]] void writeAndExit(const QString &message)
{
    SystemLog::write(message);
    // No static destructors: the event loop and its objects are still alive.
    std::_Exit(EXIT_FAILURE);
}

AssertionStop::Handler &currentHandler()
{
    static AssertionStop::Handler handler = writeAndExit;
    return handler;
}

} // namespace

void AssertionStop::stop(const QString &message)
{
    currentHandler()(message);
    // Reached only when the handler returns; it keeps the noreturn promise.
    writeAndExit(message);
}

AssertionStop::Handler AssertionStop::setHandler(Handler handler)
{
    Handler previous = std::move(currentHandler());
    // An empty handler puts the default back.
    currentHandler() = handler ? std::move(handler) : Handler(writeAndExit);
    return previous;
}
