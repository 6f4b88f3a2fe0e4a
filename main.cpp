#include "App/ZorviApplication.h"
#include "Core/DriverHost.h"

int main(int argc, char *argv[])
{
    // Before anything of the window's is made, so that the host starts fast.
    if (DriverHost::isAsked(argc, argv))
        return DriverHost::run(argc, argv);
    return ZorviApplication::run(argc, argv);
}
