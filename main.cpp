#include "App/ZorviApplication.h"

int main(int argc, char *argv[])
{
    return ZorviApplication::run(argc, argv);
}
