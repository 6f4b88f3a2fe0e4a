/*
 * Flushes the C output streams, then requests exit code 0.
 */
#include "Platform/EventLoopApplicationExit.h"

#include <QCoreApplication>

#include <cstdio>

void EventLoopApplicationExit::exitApplication()
{
    std::fflush(stdout);
    std::fflush(stderr);
    QCoreApplication::exit(0);
}
