#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

// Ends the event loop after the first paint of the widget it watches that shows what it waits
// for (the window draws before the start-up scan is in, and that paint is not the list), then
// prints when that was (real time in nanoseconds) and the process's peak memory in KiB.
class FirstPaint : public QObject
{
public:
    std::function<bool()> shown = [] { return true; };
    // Called once the time is taken, before the event loop ends.
    std::function<void()> painted;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void report() const;

protected:
    bool event(QEvent *event) override;

private:
    static constexpr QEvent::Type flushed = QEvent::User;

    bool m_seen = false;
    long long m_paintedAt = 0;
};
