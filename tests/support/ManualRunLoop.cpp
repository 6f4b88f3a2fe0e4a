/*
 * Calls wait in a map keyed by due time and sequence number; advance() takes them from the front
 * and sets the clock to each due time before running the call. Queue and handle share each
 * repeating timer, so cancelling only clears a flag and the dead entry is dropped when it comes
 * up.
 */
#include "support/ManualRunLoop.h"

#include <cmath>

struct ManualRunLoop::Timer
{
    std::function<void()> call;
    qint64 intervalMsecs = 0; // 0: runs once
    bool valid = true;
};

class ManualRunLoop::Handle : public RepeatingTimer
{
public:
    explicit Handle(std::shared_ptr<Timer> timer) : m_timer(std::move(timer)) {}
    // Dropping the handle cancels the timer, so the caller keeps it for as long as it wants the
    // calls.
    ~Handle() override { invalidate(); }
    void invalidate() override { m_timer->valid = false; }
    bool isValid() const override { return m_timer->valid; }

private:
    std::shared_ptr<Timer> m_timer;
};

ManualRunLoop::ManualRunLoop(const QDateTime &start) : m_nowMsecs(start.toMSecsSinceEpoch()) {}

ManualRunLoop::~ManualRunLoop() = default;

void ManualRunLoop::schedule(qint64 dueMsecs, const std::shared_ptr<Timer> &timer)
{
    m_queue.emplace(std::make_pair(dueMsecs, m_sequence++), timer);
}

void ManualRunLoop::after(double seconds, std::function<void()> call)
{
    auto timer = std::make_shared<Timer>();
    timer->call = std::move(call);
    schedule(m_nowMsecs + std::llround(seconds * 1000.0), timer);
}

std::unique_ptr<RepeatingTimer> ManualRunLoop::repeating(const QDateTime &firstFire, double interval,
                                                         std::function<void()> call)
{
    auto timer = std::make_shared<Timer>();
    timer->call = std::move(call);
    // At least 1 ms, because 0 marks a timer that runs once: 0.0004 s would round to 0.
    timer->intervalMsecs = std::max<qint64>(1, std::llround(interval * 1000.0));
    schedule(std::max(m_nowMsecs, firstFire.toMSecsSinceEpoch()), timer);
    return std::make_unique<Handle>(timer);
}

QDateTime ManualRunLoop::now() const
{
    return QDateTime::fromMSecsSinceEpoch(m_nowMsecs);
}

void ManualRunLoop::advance(double seconds)
{
    const qint64 end = m_nowMsecs + std::llround(seconds * 1000.0);
    while (!m_queue.empty() && m_queue.begin()->first.first <= end) {
        auto [key, timer] = *m_queue.begin();
        m_queue.erase(m_queue.begin());
        if (!timer->valid)
            continue;
        m_nowMsecs = key.first;
        // Queued again before the call runs, so that the call can still cancel it. With a 500 ms
        // interval first due now, advance(1.2) fires at 0, 500 and 1000 ms.
        if (timer->intervalMsecs > 0)
            schedule(key.first + timer->intervalMsecs, timer);
        else
            timer->valid = false;
        timer->call();
    }
    m_nowMsecs = end;
}

int ManualRunLoop::pendingCalls() const
{
    int count = 0;
    for (const auto &entry : m_queue)
        count += entry.second->valid ? 1 : 0;
    return count;
}
