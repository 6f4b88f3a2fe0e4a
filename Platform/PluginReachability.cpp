#include "Platform/PluginReachability.h"

#include "Platform/FunctionReachabilityMonitor.h"
#include "Platform/PlatformPlugin.h"
#include "Platform/PlatformPluginEntryPoints.h"
#include "Platform/SystemLog.h"

namespace {

std::unique_ptr<ReachabilityMonitor> unreachable()
{
    return std::make_unique<FunctionReachabilityMonitor>([] { return ReachabilityMonitor::NotReachable; });
}

} // namespace

PluginReachability::PluginReachability(QStringList pluginDirectories, QUrl probe, QString expected)
    : m_pluginDirectories(std::move(pluginDirectories)), m_probe(std::move(probe)),
      m_expected(std::move(expected))
{
}

PluginReachability::~PluginReachability() = default;

std::unique_ptr<ReachabilityMonitor> PluginReachability::localWiFi()
{
    Reachability *reachability = loaded();
    return reachability ? reachability->localWiFi() : unreachable();
}

std::unique_ptr<ReachabilityMonitor> PluginReachability::host(const QString &hostName)
{
    Reachability *reachability = loaded();
    return reachability ? reachability->host(hostName) : unreachable();
}

Reachability *PluginReachability::loaded()
{
    std::call_once(m_load, [this] {
        QString error;
        const auto create = reinterpret_cast<decltype(&zorviCreateReachability)>(PlatformPlugin::entryPoint(
            m_pluginDirectories, QStringLiteral("network"), "zorviCreateReachability", error));
        if (create)
            m_reachability.reset(create(m_probe, m_expected));
        else
            SystemLog::write(error + QStringLiteral(" The internet check finds nothing reachable."));
    });
    return m_reachability.get();
}
