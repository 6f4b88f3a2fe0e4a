/*
 * Plays back a fixed list of readings, with the count of scans read as its only changing state.
 */
#include "ScriptedScanCache.h"

#include <algorithm>

ScriptedScanCache::ScriptedScanCache(QList<Reading> readings) : m_readings(std::move(readings)) {}

std::optional<QList<KernelAccessPoint>> ScriptedScanCache::accessPointsOn(const QString &) const
{
    return m_readings.value(std::max(m_scansRead - 1, 0));
}

std::optional<QList<KernelAccessPoint>>
ScriptedScanCache::accessPointsFoundDuring(const QString &, const std::function<void()> &scan) const
{
    scan();
    // With two readings, three scans take indexes 0, 1 and 1; an empty list gives index -1 and so
    // no reading.
    return m_readings.value(std::min(m_scansRead++, int(m_readings.size()) - 1));
}

int ScriptedScanCache::scansRead() const
{
    return m_scansRead;
}
