#pragma once

#include "Platform/Reachability.h"

#include <QUrl>

// Reachability from the kernel's interfaces and routes, and a real probe: the link passes when
// a wireless interface is up with an address; a host passes when it resolves, the route to it
// leaves through an interface that is not a cellular modem, and its probe page answers as
// expected within the time-out. A dead uplink or a captive portal is not the internet.
class LinuxReachability : public Reachability
{
public:
    // probe: the page fetched on the host; expected: text its body starts with (empty: any 2xx);
    // timeoutMilliseconds: bounds a host's whole probe, its name lookup included.
    LinuxReachability(QUrl probe, QString expected, int timeoutMilliseconds = 3000,
                      QString interfaceDirectory = QStringLiteral("/sys/class/net"));

    std::unique_ptr<ReachabilityMonitor> localWiFi() override;
    std::unique_ptr<ReachabilityMonitor> host(const QString &hostName) override;

    // Whether a probe answer shows the internet, not a portal or an error page.
    static bool isExpectedAnswer(const QByteArray &response, const QString &expected);

private:
    QUrl m_probe;
    QString m_expected;
    int m_timeoutMilliseconds;
    QString m_interfaceDirectory;
};
