#pragma once

// Tells a shake from the accelerometer's samples: a low-pass filter follows gravity and slow
// moves, and what is left over counts as a shake when it reaches 2 g.
class ShakeFilter
{
public:
    // Takes one sample (in g); true when it is a shake.
    bool isShake(double x, double y, double z);

    static constexpr double filterFactor = 0.1;
    static constexpr double threshold = 2.0;

private:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
};
