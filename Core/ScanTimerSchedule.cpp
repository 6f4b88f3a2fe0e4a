/*
 * Drops the seconds of a shifted moment, then adds the delay once more.
 */
#include "Core/ScanTimerSchedule.h"

QDateTime ScanTimerSchedule::minuteOf(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()));
}

// With 90 s at 10:00:50, the sum 10:02:20 becomes 10:02:00, and the result is 10:03:30.
QDateTime ScanTimerSchedule::firstRescan(const QDateTime &now, double interval)
{
    const qint64 milliseconds = qint64(interval * 1000.0);
    // Seconds beyond 59 carry into the following minutes.
    return minuteOf(now.addMSecs(milliseconds)).addSecs(qint64(interval));
}

QDateTime ScanTimerSchedule::firstAutoConnect(const QDateTime &now)
{
    return minuteOf(now.addSecs(15)).addSecs(15);
}
