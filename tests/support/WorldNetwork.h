#pragma once

#include <QJsonObject>
#include <QString>

// A network of a test world: name (none for a hidden one), MAC, signal and security word
// ("OPEN", "WEP", "WPA", "WPA2"), with the simulation's pass phrase and internet.
inline QJsonObject worldNetwork(const QString &name, const QString &bssid, int rssi, const QString &security,
                                const QJsonObject &simulation = {}, int apMode = 2)
{
    QJsonObject network{{QStringLiteral("BSSID"), bssid},    {QStringLiteral("RSSI"), rssi},
                        {QStringLiteral("CHANNEL"), 6},      {QStringLiteral("NOISE"), -92},
                        {QStringLiteral("AP_MODE"), apMode}, {QStringLiteral("sim"), simulation}};
    if (!name.isNull()) {
        network.insert(QStringLiteral("SSID_STR"), name);
        network.insert(QStringLiteral("SSID"), name);
    }
    if (security == u"WEP")
        network.insert(QStringLiteral("WEP"), true);
    else if (security == u"WPA")
        network.insert(QStringLiteral("WPA_IE"), QJsonObject{{QStringLiteral("version"), 1}});
    else if (security == u"WPA2")
        network.insert(QStringLiteral("RSN_IE"), QJsonObject{{QStringLiteral("version"), 1}});
    return network;
}

// The simulation part of a secured network: its pass phrase, and a result the join gives
// whatever pass phrase it gets (0: none, the pass phrase decides).
inline QJsonObject withPassphrase(const QString &passphrase, int associate = 0)
{
    QJsonObject simulation{{QStringLiteral("passphrase"), passphrase}};
    if (associate != 0)
        simulation.insert(QStringLiteral("associate"), associate);
    return simulation;
}
