/*
 * Turns delays and dates into Qt timers on the current thread's event loop. A repeating timer runs
 * in two phases, a single shot up to the first date and then a fixed interval. Delayed calls are
 * tied to a context object, whose destruction cancels them.
 */
#include "Platform/QtRunLoop.h"

#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Rounds to the nearest millisecond and clamps to 0..INT_MAX: 0.0016 s becomes 2, and -3 s, a date
// already past, becomes 0.
int toMilliseconds(double seconds)
{
    return static_cast<int>(std::clamp(std::llround(seconds * 1000.0), 0LL, static_cast<long long>(INT_MAX)));
}

class QtRepeatingTimer : public RepeatingTimer
{
public:
    QtRepeatingTimer(const QDateTime &firstFire, double interval, std::function<void()> call)
        : m_call(std::move(call))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        m_timer.setInterval(toMilliseconds(QDateTime::currentDateTime().msecsTo(firstFire) / 1000.0));
        QObject::connect(&m_timer, &QTimer::timeout, [this, interval] {
            // The first timeout restarts the timer before the call is made, so isValid() holds
            // inside the call and an invalidate() made there stays in force.
            if (m_timer.isSingleShot()) {
                m_timer.setSingleShot(false);
                m_timer.start(toMilliseconds(interval));
            }
            m_call();
        });
        m_timer.start();
    }

    void invalidate() override { m_timer.stop(); }
    bool isValid() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_call;
};

} // namespace

QtRunLoop::QtRunLoop() = default;
QtRunLoop::~QtRunLoop() = default;

void QtRunLoop::after(double seconds, std::function<void()> call)
{
    QTimer::singleShot(toMilliseconds(seconds), Qt::PreciseTimer, &m_context, std::move(call));
}

std::unique_ptr<RepeatingTimer> QtRunLoop::repeating(const QDateTime &firstFire, double interval,
                                                     std::function<void()> call)
{
    return std::make_unique<QtRepeatingTimer>(firstFire, interval, std::move(call));
}

QDateTime QtRunLoop::now() const
{
    return QDateTime::currentDateTime();
}
