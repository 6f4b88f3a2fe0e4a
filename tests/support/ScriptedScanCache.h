#pragma once

#include "Drivers/iwd/KernelScanCache.h"

// A kernel scan cache that gives, scan by scan, the readings it was given, the last one again
// once they run out; none stands for a kernel that cannot be asked.
class ScriptedScanCache : public KernelScanCache
{
public:
    using Reading = std::optional<QList<KernelAccessPoint>>;

    explicit ScriptedScanCache(QList<Reading> readings);

    std::optional<QList<KernelAccessPoint>> accessPointsOn(const QString &interfaceName) const override;
    std::optional<QList<KernelAccessPoint>>
    accessPointsFoundDuring(const QString &interfaceName, const std::function<void()> &scan) const override;

    // How many scans were read.
    int scansRead() const;

private:
    QList<Reading> m_readings;
    mutable int m_scansRead = 0;
};
