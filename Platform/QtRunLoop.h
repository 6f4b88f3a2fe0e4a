#pragma once

#include "Platform/RunLoop.h"

#include <QObject>

// The run loop of the Qt event loop of the thread it was created on.
class QtRunLoop : public RunLoop
{
public:
    QtRunLoop();
    ~QtRunLoop() override;

    void after(double seconds, std::function<void()> call) override;
    std::unique_ptr<RepeatingTimer> repeating(const QDateTime &firstFire, double interval,
                                              std::function<void()> call) override;
    QDateTime now() const override;

private:
    // Owns the pending delayed calls, so none runs once the loop is gone.
    QObject m_context;
};
