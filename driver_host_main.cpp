#include "Core/DriverHost.h"

// The driver's host alone: it loads Qt's core library and the plugin, not the window's
// libraries, so that each driver operation starts in a few milliseconds.
int main(int argc, char *argv[])
{
    if (!DriverHost::isAsked(argc, argv))
        return 2;
    return DriverHost::run(argc, argv);
}
