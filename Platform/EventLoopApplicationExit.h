#pragma once

#include "Platform/ApplicationExit.h"

// Leaves the application's event loop with status 0; nothing queued runs after it.
class EventLoopApplicationExit : public ApplicationExit
{
public:
    void exitApplication() override;
};
