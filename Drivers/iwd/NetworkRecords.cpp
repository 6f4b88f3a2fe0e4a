#include "NetworkRecords.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

constexpr int infrastructureMode = 2;
// The key management suites a network offers, which Zorvi reads for WPA3, enterprise and OWE.
const QString keyManagementKey = QStringLiteral("KEY_MGMT");

// The bands' channel grids: the first and last centre frequency (MHz) and channel 0's.
struct Band
{
    int first;
    int last;
    int channelZero;
};
constexpr Band bands[] = {{2412, 2472, 2407}, {2484, 2484, 2414}, {4910, 4990, 4000},
                          {5150, 5895, 5000}, {5935, 5935, 5925}, {5955, 7115, 5950}};

int dBmOf(int hundredths)
{
    return hundredths / 100;
}

const KernelAccessPoint *kernelEntry(const QList<KernelAccessPoint> &kernel, const QString &address)
{
    const auto found = std::find_if(kernel.cbegin(), kernel.cend(), [&](const KernelAccessPoint &entry) {
        return entry.address.compare(address, Qt::CaseInsensitive) == 0;
    });
    return found == kernel.cend() ? nullptr : &*found;
}

} // namespace

const QString NetworkRecords::networkKey = QStringLiteral("IWD_NETWORK");
const QString NetworkRecords::typeKey = QStringLiteral("IWD_TYPE");
const QString NetworkRecords::madeUpAddressKey = QStringLiteral("IWD_MADE_UP_BSSID");

std::optional<int> NetworkRecords::channelOf(int frequency)
{
    for (const Band &band : bands) {
        if (frequency >= band.first && frequency <= band.last)
            return (frequency - band.channelZero) / 5;
    }
    return std::nullopt;
}

QString NetworkRecords::madeUpAddress(const QString &name, const QString &type)
{
    QByteArray bytes =
        QCryptographicHash::hash((name + u'\n' + type).toUtf8(), QCryptographicHash::Sha256).left(6);
    // Locally administered, unicast: never an address a vendor gave an access point.
    bytes[0] = char((bytes[0] & 0xfc) | 0x02);
    return QString::fromLatin1(bytes.toHex(':'));
}

QJsonObject NetworkRecords::record(const QString &address, const QString &type, int signal,
                                   const QList<KernelAccessPoint> &kernel)
{
    const KernelAccessPoint *entry = kernelEntry(kernel, address);
    QJsonObject record{{QStringLiteral("BSSID"), address.toLower()},
                       {QStringLiteral("RSSI"), entry && entry->signal ? *entry->signal : dBmOf(signal)},
                       {QStringLiteral("AP_MODE"), infrastructureMode},
                       {QStringLiteral("WEP"), type == u"wep"},
                       {typeKey, type}};
    if (const std::optional<int> channel =
            entry && entry->frequency ? channelOf(*entry->frequency) : std::nullopt)
        record.insert(QStringLiteral("CHANNEL"), *channel);
    if (type == u"psk" || type == u"8021x")
        record.insert(entry && entry->wpaOnly ? QStringLiteral("WPA_IE") : QStringLiteral("RSN_IE"), type);
    // iwd's psk may be WPA2 or WPA3: only the kernel's elements tell which.
    if (entry && !entry->keyManagement.isEmpty())
        record.insert(keyManagementKey, QJsonArray::fromStringList(entry->keyManagement));
    else if (type == u"8021x")
        record.insert(keyManagementKey, QJsonArray{QStringLiteral("802.1X")});
    return record;
}

QStringList NetworkRecords::addressesOf(const IwdNetwork &network, const QList<KernelAccessPoint> &kernel)
{
    if (!network.addresses.isEmpty())
        return network.addresses;
    QStringList addresses;
    for (const KernelAccessPoint &entry : kernel) {
        if (entry.name == network.name && entry.type == network.type)
            addresses.append(entry.address);
    }
    return addresses;
}

bool NetworkRecords::inKernel(const QString &address, const QList<KernelAccessPoint> &kernel)
{
    return kernelEntry(kernel, address) != nullptr;
}

QJsonArray NetworkRecords::build(const QList<IwdNetwork> &networks, const QList<HiddenAccessPoint> &hidden,
                                 const QList<KernelAccessPoint> &kernel)
{
    QJsonArray list;
    for (const IwdNetwork &network : networks) {
        const QStringList addresses = addressesOf(network, kernel);
        QList<QJsonObject> records;
        for (const QString &address : addresses)
            records.append(record(address, network.type, network.signal, kernel));
        if (records.isEmpty()) {
            QJsonObject one =
                record(madeUpAddress(network.name, network.type), network.type, network.signal, {});
            one.insert(madeUpAddressKey, true);
            records.append(one);
        }
        std::stable_sort(records.begin(), records.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(QLatin1String("RSSI")).toInt() > b.value(QLatin1String("RSSI")).toInt();
        });
        for (QJsonObject &one : records) {
            one.insert(QStringLiteral("SSID_STR"), network.name);
            one.insert(QStringLiteral("SSID"), network.name);
            one.insert(networkKey, network.path);
            list.append(one);
        }
    }
    for (const HiddenAccessPoint &accessPoint : hidden)
        list.append(record(accessPoint.address, accessPoint.type, accessPoint.signal, kernel));
    return list;
}
