#pragma once

#include "Platform/Reachability.h"

#include <QStringList>
#include <QUrl>

#include <memory>
#include <mutex>

// The internet check of libzorvi-network.so (LinuxReachability), loaded for the first check so
// that start-up does not load Qt Network and what it links. When the plugin cannot be had, the
// log says why, once, and nothing is reachable.
class PluginReachability : public Reachability
{
public:
    PluginReachability(QStringList pluginDirectories, QUrl probe, QString expected);
    ~PluginReachability() override;

    std::unique_ptr<ReachabilityMonitor> localWiFi() override;
    std::unique_ptr<ReachabilityMonitor> host(const QString &hostName) override;

private:
    Reachability *loaded();

    QStringList m_pluginDirectories;
    QUrl m_probe;
    QString m_expected;
    std::once_flag m_load;
    std::unique_ptr<Reachability> m_reachability;
};
