#pragma once

// Starts Zorvi: a command when the command line names one, otherwise the window.
class ZorviApplication
{
public:
    static int run(int argc, char *argv[]);
};
