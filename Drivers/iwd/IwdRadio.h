#pragma once

#include "Drivers/Apple80211.h"
#include "IwdBus.h"
#include "KernelScanCache.h"
#include "NetworkRecords.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// The station of iwd that the driver handle is bound to, scanned and joined over iwd's D-Bus
// interface.
//
// "en0" means the device named by ZORVI_WIFI_INTERFACE (an interface name such as wlan0), else
// the first one iwd has in station mode; any other name is taken as an interface name.
class IwdRadio
{
public:
    // The kernel's scan cache, for each access point's address, channel and signal where iwd
    // does not give them.
    explicit IwdRadio(std::unique_ptr<KernelScanCache> kernel);
    IwdRadio();

    void bind(const QString &interfaceName);

    // After a fresh scan, every network iwd found, one record an access point.
    std::optional<QByteArray> scan();

    // Once the attempt is over; a cancelled one ends at once, as a failed one.
    JoinResult associate(const QByteArray &network, const char *passphrase);

    // NotTried when the last join joined with the key iwd keeps, never asking for the one given.
    PassphraseUse passphraseUse() const { return m_passphraseUse; }

    // Safe from any thread: the join notices within one poll.
    void cancel();

    // The record of the network the station is connected to, as a scan gives it.
    std::optional<QByteArray> currentNetwork() const;

    // 0 once the station is connected to nothing.
    int disconnect() const;

    // Why the last scan gave no list: iwd not answering, no device, the device off.
    std::optional<QString> lastError() const;

private:
    // The station's networks in iwd's order, each with its signal; none when iwd cannot say.
    std::optional<QList<IwdNetwork>> networks(const ManagedObjects &objects) const;
    // As networks(), from the objects iwd has now.
    std::optional<QList<IwdNetwork>> listedNetworks() const;
    QList<HiddenAccessPoint> hiddenAccessPoints() const;
    void freshScan() const;
    std::optional<QString> networkFor(const ManagedObjects &objects, const QJsonObject &wanted) const;
    QSet<QString> knownNetworksNamed(const QString &name) const;
    JoinResult join(const QJsonObject &wanted, const std::optional<QString> &passphrase);
    enum class Settled
    {
        Connected,
        // Associated, the address still being asked for when the time was up.
        WithoutAddress,
        Dropped
    };
    Settled settle(const QDeadlineTimer &deadline) const;
    // The method's reply; the cancel or the time limit end the wait with an error of ours.
    QDBusMessage waitFor(const QDBusMessage &call);

    IwdBus m_bus;
    std::unique_ptr<KernelScanCache> m_kernel;
    QString m_stationPath;
    QString m_interfaceName;
    std::optional<QString> m_lastError;
    PassphraseUse m_passphraseUse = PassphraseUse::Tried;
    std::atomic<bool> m_cancelRequested = false;
};
