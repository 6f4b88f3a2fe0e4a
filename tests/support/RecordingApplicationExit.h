/*
 * Counts the requests to exit and lets the test run on.
 */
#pragma once

#include "Platform/ApplicationExit.h"

class RecordingApplicationExit : public ApplicationExit
{
public:
    void exitApplication() override { ++exits; }
    int exits = 0;
};
