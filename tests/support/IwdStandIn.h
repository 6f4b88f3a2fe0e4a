#pragma once

#include "MockedDaemon.h"

#include <QString>
#include <QStringList>

// iwd stood in for by support/iwd_mock.py on a private bus of its own.
class IwdStandIn
{
public:
    // extendedServiceSet: as iwd 2.20 on, each network names its access points.
    explicit IwdStandIn(bool extendedServiceSet);

    // The network's object path; passphrase empty for none.
    QString addNetwork(const QString &name, const QString &type, int signal, const QString &passphrase,
                       const QStringList &addresses);
    void addHiddenAccessPoint(const QString &address, int signal, const QString &type);
    void setJoinOutcome(const QString &networkPath, const QString &outcome);
    // iwd gone from the bus.
    void stop();

private:
    // The reply's first argument as text, where it has one.
    QString callMock(const QString &method, const QVariantList &arguments);

    MockedDaemon m_iwd;
};
