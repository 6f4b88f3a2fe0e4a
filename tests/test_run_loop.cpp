/*
 * Registers lambdas on a run loop, lets time pass, and compares what they recorded in locals
 * captured by reference. On ManualRunLoop the clock moves by advance(), so exact orders and dates
 * can be compared. On QtRunLoop real time passes, so those tests poll or wait, and they need the
 * Qt event loop running meanwhile. repeating() returns an owning handle, and firing ends when it
 * is invalidated or destroyed.
 */
#include "Platform/QtRunLoop.h"
#include "support/ManualRunLoop.h"

#include <QTest>

// Delayed calls and repeating timers, on the manual clock of the tests and on Qt's.
class TestRunLoop : public QObject
{
    Q_OBJECT

private slots:
    void manualLoopRunsDueCallsInTimeOrder()
    {
        ManualRunLoop loop;
        QStringList calls;
        loop.after(4.0, [&] { calls << QStringLiteral("4.0"); });
        loop.after(1.0, [&] {
            calls << QStringLiteral("1.0");
            // Registered while the clock reads 1.0, so it is due at 2.0 and must still run within
            // the same advance(3.9).
            loop.after(1.0, [&] { calls << QStringLiteral("2.0 from inside"); });
        });
        loop.after(1.0, [&] { calls << QStringLiteral("1.0 second"); });
        loop.advance(3.9);
        QCOMPARE(calls, QStringList({"1.0", "1.0 second", "2.0 from inside"}));
        // Brings the clock to exactly 4.0; a call due at that very moment counts as due.
        loop.advance(0.1);
        QCOMPARE(calls.last(), QStringLiteral("4.0"));
        QCOMPARE(loop.pendingCalls(), 0);
    }

    void manualLoopClockMovesWithTheCalls()
    {
        const QDateTime start(QDate(2026, 3, 1), QTime(8, 0, 0));
        ManualRunLoop loop(start);
        QDateTime seen;
        loop.after(2.5, [&] { seen = loop.now(); });
        loop.advance(10);
        QCOMPARE(seen, start.addMSecs(2500));
        QCOMPARE(loop.now(), start.addSecs(10));
    }

    void manualRepeatingTimerFiresFromItsFirstDateUntilInvalidated()
    {
        const QDateTime start(QDate(2026, 3, 1), QTime(8, 0, 10));
        ManualRunLoop loop(start);
        QList<QDateTime> fired;
        auto timer = loop.repeating(start.addSecs(5), 15.0, [&] { fired << loop.now(); });
        loop.advance(50);
        // Firings fall at 5 + n * 15 seconds, and the one at 50 is included because advance(50)
        // ends exactly there.
        QCOMPARE(fired, QList<QDateTime>(
                            {start.addSecs(5), start.addSecs(20), start.addSecs(35), start.addSecs(50)}));
        timer->invalidate();
        QVERIFY(!timer->isValid());
        loop.advance(60);
        QCOMPARE(fired.size(), 4);
    }

    void manualRepeatingTimerStopsWhenDestroyed()
    {
        ManualRunLoop loop;
        int fired = 0;
        auto timer = loop.repeating(loop.now(), 1.0, [&] { ++fired; });
        loop.advance(2.5);
        // The first date is the current time, so it fires at 0, 1 and 2 seconds.
        QCOMPARE(fired, 3);
        timer.reset();
        loop.advance(5);
        QCOMPARE(fired, 3);
    }

    void qtLoopDeliversDelayedAndRepeatingCalls()
    {
        QtRunLoop loop;
        bool delayed = false;
        loop.after(0.05, [&] { delayed = true; });
        int repeats = 0;
        auto timer = loop.repeating(loop.now().addMSecs(20), 0.02, [&] { ++repeats; });
        QTRY_VERIFY_WITH_TIMEOUT(delayed, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(repeats >= 3, 2000);
        timer->invalidate();
        const int stoppedAt = repeats;
        // Five intervals of 20 ms, enough for a timer that is still alive to show itself.
        QTest::qWait(100);
        QCOMPARE(repeats, stoppedAt);
    }

    void qtLoopDropsCallsPendingWhenItGoesAway()
    {
        bool ran = false;
        {
            QtRunLoop loop;
            loop.after(0.01, [&] { ran = true; });
        }
        QTest::qWait(50);
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TestRunLoop)
#include "test_run_loop.moc"
