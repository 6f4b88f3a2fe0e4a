/*
 * Makes assertion stops throw while a catcher lives, then puts the earlier handler back.
 */
#include "support/AssertionStopCatcher.h"

AssertionStopCatcher::AssertionStopCatcher()
    : m_previous(AssertionStop::setHandler([](const QString &message) { throw AssertionStopped(message); }))
{
}

AssertionStopCatcher::~AssertionStopCatcher()
{
    AssertionStop::setHandler(std::move(m_previous));
}
