#pragma once

#include "Platform/Accelerometer.h"
#include "Platform/RunLoop.h"

#include <QString>

#include <memory>

// The kernel's industrial-I/O accelerometer, read from sysfs, as laptops and phones have it.
// A machine without one gives no samples.
class IioAccelerometer : public Accelerometer
{
public:
    explicit IioAccelerometer(RunLoop &runLoop,
                              QString deviceDirectory = QStringLiteral("/sys/bus/iio/devices"));

    void start(double interval, Receiver receiver) override;

    // The first device with all three axes, or the empty text.
    QString device() const;

private:
    RunLoop &m_runLoop;
    QString m_deviceDirectory;
    std::unique_ptr<RepeatingTimer> m_timer;
};
