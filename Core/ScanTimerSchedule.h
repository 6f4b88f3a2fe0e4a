#pragma once

#include <QDateTime>

// When the network list's two timers first fire, in the local calendar.
class ScanTimerSchedule
{
public:
    // The start of the minute that holds now + interval, plus the interval in whole seconds.
    static QDateTime firstRescan(const QDateTime &now, double interval);
    // Second 15 of the minute that holds now + 15 s.
    static QDateTime firstAutoConnect(const QDateTime &now);

    static constexpr double autoConnectInterval = 15.0;

private:
    static QDateTime minuteOf(const QDateTime &moment);
};
