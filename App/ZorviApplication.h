#pragma once

#include "App/CommandLineOptions.h"

#include <functional>

class MainWindow;

// Starts Zorvi: a command when the command line names one, otherwise the window.
class ZorviApplication
{
public:
    static int run(int argc, char *argv[]);

    // The window alone; onShown sees it once it is on screen (the start-up benchmark uses it).
    static int runWindow(int argc, char *argv[], const CommandLineOptions &options,
                         const std::function<void(MainWindow &)> &onShown = {});
};
