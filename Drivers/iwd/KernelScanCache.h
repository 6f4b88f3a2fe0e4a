#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One access point of the kernel's cached scan results.
struct KernelAccessPoint
{
    QString address;
    QString name; // empty for a hidden one
    // iwd's words for the security: "open", "wep", "psk", "8021x".
    QString type;
    // Only a WPA (version 1) element, no RSN element.
    bool wpaOnly = false;
    // The key management suites it offers, as InformationElements names them.
    QStringList keyManagement;
    std::optional<int> frequency; // MHz
    std::optional<int> signal;    // dBm
    // The one the interface is associated with.
    bool associated = false;
};

// The kernel's cached scan results of one wireless interface, which iwd 2.3 does not publish per
// access point. The seam lets the matching be tested without a radio.
class KernelScanCache
{
public:
    virtual ~KernelScanCache() = default;

    // None when the kernel cannot be asked (no such interface, no nl80211).
    virtual std::optional<QList<KernelAccessPoint>> accessPointsOn(const QString &interfaceName) const = 0;

    // Runs scan, and gives every access point the interface's scans found meanwhile. iwd scans
    // band by band and has the kernel drop, as each part ends, what the parts before it found:
    // once it is over the cache holds the last band's alone. None as accessPointsOn.
    virtual std::optional<QList<KernelAccessPoint>>
    accessPointsFoundDuring(const QString &interfaceName, const std::function<void()> &scan) const = 0;
};
