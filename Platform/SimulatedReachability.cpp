#include "Platform/SimulatedReachability.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

class StateMonitor : public ReachabilityMonitor
{
public:
    using Rule = std::function<Status(const QJsonObject &state)>;
    StateMonitor(QString statePath, Rule rule) : m_statePath(std::move(statePath)), m_rule(std::move(rule)) {}

    Status currentStatus() override
    {
        QFile file(m_statePath);
        if (!file.open(QIODevice::ReadOnly))
            return NotReachable;
        const QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
        if (!state.contains(QLatin1String("BSSID")))
            return NotReachable;
        return m_rule(state);
    }

private:
    QString m_statePath;
    Rule m_rule;
};

} // namespace

SimulatedReachability::SimulatedReachability(QString statePath) : m_statePath(std::move(statePath)) {}

std::unique_ptr<ReachabilityMonitor> SimulatedReachability::localWiFi()
{
    return std::make_unique<StateMonitor>(
        m_statePath, [](const QJsonObject &) { return ReachabilityMonitor::ReachableViaWiFi; });
}

std::unique_ptr<ReachabilityMonitor> SimulatedReachability::host(const QString &)
{
    return std::make_unique<StateMonitor>(m_statePath, [](const QJsonObject &state) {
        const QString internet = state.value(QLatin1String("internet")).toString();
        return internet == u"wifi"       ? ReachabilityMonitor::ReachableViaWiFi
               : internet == u"cellular" ? ReachabilityMonitor::ReachableViaCellular
                                         : ReachabilityMonitor::NotReachable;
    });
}
