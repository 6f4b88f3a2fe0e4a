#pragma once

#include "Platform/AssertionStop.h"

#include <stdexcept>

// Thrown in place of ending the process while an AssertionStopCatcher lives.
struct AssertionStopped : std::runtime_error
{
    explicit AssertionStopped(const QString &message) : std::runtime_error(message.toStdString()) {}
};

class AssertionStopCatcher
{
public:
    AssertionStopCatcher();
    ~AssertionStopCatcher();
    AssertionStopCatcher(const AssertionStopCatcher &) = delete;
    AssertionStopCatcher &operator=(const AssertionStopCatcher &) = delete;

private:
    AssertionStop::Handler m_previous;
};
