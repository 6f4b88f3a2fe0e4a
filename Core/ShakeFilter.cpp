/*
 * Updates the averages before testing, so from zeros a 2.3 g sample leaves 2.07 g, a shake.
 */
#include "Core/ShakeFilter.h"

#include <cmath>

bool ShakeFilter::isShake(double x, double y, double z)
{
    m_x = x * filterFactor + m_x * 0.9;
    m_y = y * filterFactor + m_y * 0.9;
    m_z = z * filterFactor + m_z * 0.9;
    const double dx = x - m_x, dy = y - m_y, dz = z - m_z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) >= threshold;
}
