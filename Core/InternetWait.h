#pragma once

#include <functional>
#include <memory>

class RunLoop;

// The wait after a join: the internet check runs again and again from the join on, and the
// outcome follows the first check that passes, or at the latest the first one that ends at or
// after the deadline. Dropping the wait ends it with no outcome.
class InternetWait
{
public:
    using Check = std::function<void(std::function<void(bool reachable)> answer)>;
    using Outcome = std::function<void(bool reachable)>;

    // Seconds between a failed check and the next one.
    static constexpr double retryInterval = 0.5;

    InternetWait(RunLoop &runLoop, Check check, double deadlineSeconds, Outcome outcome);
    ~InternetWait();
    InternetWait(const InternetWait &) = delete;
    InternetWait &operator=(const InternetWait &) = delete;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
