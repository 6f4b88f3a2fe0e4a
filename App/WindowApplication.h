#pragma once

#include "App/CommandLineOptions.h"

#include <functional>

class MainWindow;

// Zorvi's window, which the program loads from its plugin libzorvi-window.so (window_main.cpp)
// when the command line names no command.
class WindowApplication
{
public:
    // The command line as the program was started with it.
    static int run(int argc, char *argv[]);

    // The window alone; onShown sees it once it is on screen (the start-up benchmark uses it).
    static int runWindow(int argc, char *argv[], const CommandLineOptions &options,
                         const std::function<void(MainWindow &)> &onShown = {});
};
