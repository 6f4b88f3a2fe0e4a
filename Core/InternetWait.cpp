/*
 * Repeats a reachability check through the run loop until one passes or the deadline makes the
 * next answer final. The state lives in a shared object, and callbacks given to the check and the
 * run loop hold it only weakly, so they do nothing once the wait is dropped.
 */
#include "Core/InternetWait.h"

#include "Platform/RunLoop.h"

struct InternetWait::State : std::enable_shared_from_this<State>
{
    RunLoop &runLoop;
    Check check;
    Outcome outcome;
    bool waiting = true;
    bool pastDeadline = false;
    bool checking = false;

    State(RunLoop &runLoop, Check check, Outcome outcome)
        : runLoop(runLoop), check(std::move(check)), outcome(std::move(outcome))
    {
    }

    void startCheck()
    {
        // Keeps checks from overlapping. With a deadline of 10 s, a failure at 9.8 s plans a retry
        // for 10.3 s; the deadline starts a check at 10 s, and the retry returns here whether that
        // check still runs or has finished the wait.
        if (!waiting || checking)
            return;
        checking = true;
        check([weak = weak_from_this()](bool reachable) {
            if (const auto self = weak.lock())
                self->answered(reachable);
        });
    }

    void answered(bool reachable)
    {
        checking = false;
        if (!waiting)
            return;
        if (reachable || pastDeadline) {
            finish(reachable);
            return;
        }
        runLoop.after(retryInterval, [weak = weak_from_this()] {
            if (const auto self = weak.lock())
                self->startCheck();
        });
    }

    void deadlineReached()
    {
        pastDeadline = true;
        // A check under way answers for the deadline; otherwise one more is asked for.
        startCheck();
    }

    void finish(bool reachable)
    {
        waiting = false;
        // The outcome may drop the wait that holds this state.
        const Outcome tell = outcome;
        const auto keepAlive = shared_from_this();
        tell(reachable);
    }
};

InternetWait::InternetWait(RunLoop &runLoop, Check check, double deadlineSeconds, Outcome outcome)
    : m_state(std::make_shared<State>(runLoop, std::move(check), std::move(outcome)))
{
    runLoop.after(deadlineSeconds, [weak = std::weak_ptr<State>(m_state)] {
        if (const auto state = weak.lock())
            state->deadlineReached();
    });
    m_state->startCheck();
}

InternetWait::~InternetWait() = default;
