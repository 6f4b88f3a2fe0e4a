#pragma once

#include <functional>

// The device's accelerometer: once started, it hands a sample (x, y, z in g) to its receiver at
// the given interval, on the run loop, for the rest of the application's life.
class Accelerometer
{
public:
    using Receiver = std::function<void(double x, double y, double z)>;

    virtual ~Accelerometer() = default;
    virtual void start(double interval, Receiver receiver) = 0;
};
