#pragma once

#include "Core/DriverLaunch.h"

// A plugin as Zorvi runs it: hosted by the built driver host.
inline DriverLaunch hostedDriver(const QString &library,
                                 std::chrono::milliseconds limit = PlatformServices::defaultDriverLimit)
{
    return {library, QStringLiteral(ZORVI_DRIVER_HOST), limit};
}

inline DriverLaunch simulatedDriver(std::chrono::milliseconds limit = PlatformServices::defaultDriverLimit)
{
    return hostedDriver(QStringLiteral(ZORVI_SIM_DRIVER), limit);
}
