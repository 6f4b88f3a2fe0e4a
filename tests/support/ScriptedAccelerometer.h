/*
 * Keeps the receiver given at the start and calls it directly from sample(), so a reading is
 * handled before sample() returns.
 */
#pragma once

#include "Platform/Accelerometer.h"

// An accelerometer whose samples a test hands in.
class ScriptedAccelerometer : public Accelerometer
{
public:
    void start(double interval, Receiver receiver) override
    {
        startedInterval = interval;
        m_receiver = std::move(receiver);
    }
    void sample(double x, double y, double z)
    {
        // Samples before start() are dropped.
        if (m_receiver)
            m_receiver(x, y, z);
    }
    double startedInterval = 0.0;

private:
    Receiver m_receiver;
};
