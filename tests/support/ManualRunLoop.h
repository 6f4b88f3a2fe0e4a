#pragma once

#include "Platform/RunLoop.h"

#include <map>
#include <memory>

// A run loop whose clock moves only when a test advances it.
class ManualRunLoop : public RunLoop
{
public:
    explicit ManualRunLoop(const QDateTime &start = QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    ~ManualRunLoop() override;

    void after(double seconds, std::function<void()> call) override;
    std::unique_ptr<RepeatingTimer> repeating(const QDateTime &firstFire, double interval,
                                              std::function<void()> call) override;
    QDateTime now() const override;

    // Moves the clock forward, running every call that falls due on the way, in time order.
    void advance(double seconds);
    int pendingCalls() const;

private:
    struct Timer;
    class Handle;
    void schedule(qint64 dueMsecs, const std::shared_ptr<Timer> &timer);

    qint64 m_nowMsecs;
    qint64 m_sequence = 0;
    // Ordered by due time, then by the order of scheduling.
    std::map<std::pair<qint64, qint64>, std::shared_ptr<Timer>> m_queue;
};
