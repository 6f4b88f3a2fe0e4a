#include "Core/DriverHost.h"

#include <cstdio>

// The driver host alone: every scan and join starts one, and a program of Qt's core alone starts
// in a fraction of the time the whole application takes to.
int main(int argc, char *argv[])
{
    if (!DriverHost::isAsked(argc, argv)) {
        std::fprintf(stderr, "usage: zorvi-driver-host %s PLUGIN (started by zorvi)\n", DriverHost::option);
        return 2;
    }
    return DriverHost::run(argc, argv);
}
