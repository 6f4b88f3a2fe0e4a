#include "Platform/LinuxReachability.h"
#include "Platform/PlatformPluginEntryPoints.h"
#include "Platform/QtWebClient.h"

WebClient *zorviCreateWebClient()
{
    return new QtWebClient;
}

Reachability *zorviCreateReachability(const QUrl &probe, const QString &expected)
{
    return new LinuxReachability(probe, expected);
}
