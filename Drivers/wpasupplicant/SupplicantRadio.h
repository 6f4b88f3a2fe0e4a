#pragma once

#include "Drivers/Apple80211.h"
#include "NetworkBlock.h"
#include "SupplicantBus.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <optional>

// The wpa_supplicant interface that the driver handle is bound to, scanned and joined over
// wpa_supplicant's D-Bus interface.
//
// "en0" means the interface named by ZORVI_WIFI_INTERFACE (such as wlan0), which is added to
// wpa_supplicant when it does not manage it yet, else the first interface wpa_supplicant
// manages; any other name is taken as the name of an interface wpa_supplicant manages.
class SupplicantRadio
{
public:
    void bind(const QString &interfaceName);

    // An active scan, waited for; the BSSs wpa_supplicant knows from earlier scans when it cannot
    // scan now. No list without an interface.
    std::optional<QByteArray> scan();

    // Once the attempt is over. The network blocks are left as they were unless the join
    // succeeds, which keeps the block it used (and saves it where wpa_supplicant may save its
    // configuration); a cancelled attempt ends as a failed one.
    JoinResult associate(const QByteArray &network, const char *passphrase);

    // Safe from any thread: the join notices within one poll of its watch.
    void cancel();

    // The record of the BSS the interface is joined to, as a scan gives it; none when it is not.
    std::optional<QByteArray> currentNetwork() const;

    // 0 once the interface is joined to nothing.
    int disconnect() const;

    // Why the last scan gave no list: wpa_supplicant not answering, no interface.
    std::optional<QString> lastError() const;

private:
    struct Bss
    {
        QString path;
        QVariantMap properties;
    };
    struct Block
    {
        QString path;
        QVariantMap properties;
        bool enabled;
    };

    std::optional<QString> interfaceNamed(const QString &name, bool addWhenMissing);
    std::optional<QList<Bss>> bssList() const;
    std::optional<Bss> bssFor(const QJsonObject &network) const;
    QList<Block> blocks() const;
    JoinResult join(const QJsonObject &network, const std::optional<QString> &passphrase);
    JoinResult follow(const QString &networkPath, const QString &bssPath, NetworkBlock::Security security);
    void putBackEnabled(const QList<Block> &before) const;
    void removeBlock(const QString &path) const;

    SupplicantBus m_bus;
    QString m_interfacePath;
    std::optional<QString> m_lastError;
    std::atomic<bool> m_cancelRequested = false;
};
