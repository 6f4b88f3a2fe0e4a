#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <algorithm>
#include <functional>

// A timer on the calling thread that notes when it fires, to tell whether that thread's event
// loop kept running while something else worked. Beats from its making on.
class Heartbeat
{
public:
    explicit Heartbeat(int intervalMilliseconds = 10, std::function<void()> onBeat = {})
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this, onBeat = std::move(onBeat)] {
            m_beats << m_clock.elapsed();
            if (onBeat)
                onBeat();
        });
        m_clock.start();
        m_timer.start(intervalMilliseconds);
    }

    void stop() { m_timer.stop(); }
    qint64 elapsed() const { return m_clock.elapsed(); }
    const QList<qint64> &beats() const { return m_beats; }
    qsizetype beatsBefore(qint64 milliseconds) const
    {
        return std::count_if(m_beats.cbegin(), m_beats.cend(),
                             [&](qint64 beat) { return beat < milliseconds; });
    }
    // The longest wait for a beat, from the start; the wait for one still due counts too.
    qint64 longestGap() const
    {
        qint64 longest = m_beats.isEmpty() ? m_clock.elapsed() : m_beats.first();
        for (qsizetype index = 1; index < m_beats.size(); ++index)
            longest = std::max(longest, m_beats[index] - m_beats[index - 1]);
        return longest;
    }

private:
    QElapsedTimer m_clock;
    QList<qint64> m_beats;
    QTimer m_timer;
};
