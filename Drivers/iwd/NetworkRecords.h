#pragma once

#include "KernelScanCache.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One of iwd's networks as a scan lists it.
struct IwdNetwork
{
    QString path;
    QString name;
    QString type;
    int signal = 0; // hundredths of a dBm, the strongest of its access points
    // Its access points' addresses, where iwd publishes them (ExtendedServiceSet, iwd 2.20 on).
    QStringList addresses;
};

// An access point iwd found with no name.
struct HiddenAccessPoint
{
    QString address;
    int signal = 0; // hundredths of a dBm
    QString type;
};

// The network records of the driver contract, one an access point, from what iwd says and what
// the kernel's scan cache adds: each access point's address, channel and signal.
class NetworkRecords
{
public:
    // The keys of ours that a record carries besides the contract's.
    static const QString networkKey; // the Network object's path
    static const QString typeKey;    // iwd's type: open, wep, psk, 8021x
    static const QString madeUpAddressKey;

    // In iwd's order, each network's access points strongest first; hidden ones last.
    static QJsonArray build(const QList<IwdNetwork> &networks, const QList<HiddenAccessPoint> &hidden,
                            const QList<KernelAccessPoint> &kernel);

    // The network's access points as iwd names them, else those of its name and security in
    // the kernel's cache; none when neither knows them.
    static QStringList addressesOf(const IwdNetwork &network, const QList<KernelAccessPoint> &kernel);

    static bool inKernel(const QString &address, const QList<KernelAccessPoint> &kernel);

    // The channel number of a centre frequency in MHz on the 2.4, 4.9, 5 or 6 GHz band.
    static std::optional<int> channelOf(int frequency);

    // A stable, locally administered address for a network whose access points neither iwd nor
    // the kernel name, so that it can still be listed and joined.
    static QString madeUpAddress(const QString &name, const QString &type);

private:
    // signal: iwd's, in hundredths of a dBm, for when the kernel has none for the address.
    static QJsonObject record(const QString &address, const QString &type, int signal,
                              const QList<KernelAccessPoint> &kernel);
};
