#pragma once

// Ends the application at once with status 0, after the log has been written out.
class ApplicationExit
{
public:
    virtual ~ApplicationExit() = default;
    virtual void exitApplication() = 0;
};
