#pragma once

#include "Core/PlatformServices.h"

#include <QString>

#include <chrono>

// How a wireless driver is started: the plugin, the program that hosts it (Zorvi itself, with
// its driver-host option), and how long one call may take before the host is ended.
struct DriverLaunch
{
    QString library;
    QString hostProgram;
    std::chrono::milliseconds limit = PlatformServices::defaultDriverLimit;
};
