#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

// A timer that fires again and again until it is invalidated or destroyed.
class RepeatingTimer
{
public:
    virtual ~RepeatingTimer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

// The main run loop: everything the application does is delivered here, one handler at a time.
class RunLoop
{
public:
    virtual ~RunLoop() = default;

    // Runs the call once, the given number of seconds from now.
    virtual void after(double seconds, std::function<void()> call) = 0;

    // Runs the call first at firstFire and then every interval seconds.
    virtual std::unique_ptr<RepeatingTimer> repeating(const QDateTime &firstFire, double interval,
                                                      std::function<void()> call) = 0;

    virtual QDateTime now() const = 0;
};
