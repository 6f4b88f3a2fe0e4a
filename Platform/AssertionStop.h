#pragma once

#include <QString>

#include <functional>

// Ends the application on a failure it cannot go on from, with a message that says why.
class AssertionStop
{
public:
    // The handler must not return; tests put one in place that throws.
    using Handler = std::function<void(const QString &message)>;

    [[noreturn]] static void stop(const QString &message);

    // Returns the handler that was in place before.
    static Handler setHandler(Handler handler);
};
