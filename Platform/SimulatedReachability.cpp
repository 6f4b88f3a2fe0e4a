/*
 * Answers reachability questions from a JSON state file. Both kinds of monitor wrap a function
 * that reads the file afresh on each run, so a changed file shows in the next answer; they differ
 * only in the rule applied once the device is joined.
 */
#include "Platform/SimulatedReachability.h"

#include "Platform/FunctionReachabilityMonitor.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// What the state file says at the moment of asking; not joined is not reachable.
ReachabilityMonitor::Status
stateStatus(const QString &statePath,
            const std::function<ReachabilityMonitor::Status(const QJsonObject &)> &rule)
{
    QFile file(statePath);
    if (!file.open(QIODevice::ReadOnly))
        return ReachabilityMonitor::NotReachable;
    // Text that does not parse gives an empty object, which has no BSSID and so counts as not
    // reachable.
    const QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    return state.contains(QLatin1String("BSSID")) ? rule(state) : ReachabilityMonitor::NotReachable;
}

} // namespace

SimulatedReachability::SimulatedReachability(QString statePath) : m_statePath(std::move(statePath)) {}

std::unique_ptr<ReachabilityMonitor> SimulatedReachability::localWiFi()
{
    // The lambda holds its own copy of the path, so it does not depend on this object staying
    // alive.
    return std::make_unique<FunctionReachabilityMonitor>([path = m_statePath] {
        return stateStatus(path, [](const QJsonObject &) { return ReachabilityMonitor::ReachableViaWiFi; });
    });
}

std::unique_ptr<ReachabilityMonitor> SimulatedReachability::host(const QString &)
{
    return std::make_unique<FunctionReachabilityMonitor>([path = m_statePath] {
        return stateStatus(path, [](const QJsonObject &state) {
            // A missing or non-string value reads as an empty string and falls to the last case: a
            // state with a BSSID but no "internet" is ReachableViaWiFi for localWiFi() and
            // NotReachable here.
            const QString internet = state.value(QLatin1String("internet")).toString();
            return internet == u"wifi"       ? ReachabilityMonitor::ReachableViaWiFi
                   : internet == u"cellular" ? ReachabilityMonitor::ReachableViaCellular
                                             : ReachabilityMonitor::NotReachable;
        });
    });
}
