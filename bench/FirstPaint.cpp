#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

long long realTimeNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

} // namespace

bool FirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    // Timed once the paint has been done and flushed: ahead of whatever the window queued while
    // it painted (its icon, for one), which comes after the frame is on the screen.
    if (event->type() == QEvent::Paint && !m_seen && shown()) {
        m_seen = true;
        QCoreApplication::postEvent(this, new QEvent(flushed), Qt::HighEventPriority);
    }
    return QObject::eventFilter(watched, event);
}

bool FirstPaint::event(QEvent *event)
{
    if (event->type() != flushed)
        return QObject::event(event);
    m_paintedAt = realTimeNanoseconds();
    if (painted)
        painted();
    QCoreApplication::quit();
    return true;
}

void FirstPaint::report() const
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %ld\n", m_paintedAt, usage.ru_maxrss);
}
