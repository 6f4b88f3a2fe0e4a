/*
 * Turns networks of the simulated world's JSON into calls on the NetworkManager mock. The
 * constructor registers the D-Bus types and creates the device, whose object path add() then
 * passes with each access point. add() creates the access point first, because the calls that set
 * its properties, key and outcome need the path it returns.
 */
#include "NetworkManagerStandIn.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>

#include <algorithm>

namespace {

constexpr uint deviceDisconnected = 30;
// NM80211ApFlags, NM80211ApSecurityFlags: pairwise and group CCMP with a pre-shared key for RSN,
// TKIP for WPA.
constexpr uint privacy = 0x1;
// 0x100 for the pre-shared key, 0x80 for group and 0x8 for pairwise CCMP make 0x188; with TKIP,
// 0x100, 0x40 and 0x4 make 0x144.
constexpr uint rsnPersonal = 0x188;
constexpr uint wpaPersonal = 0x144;

// A device state and its reason, as NMDeviceState and NMDeviceStateReason number them.
struct StateStep
{
    uint state;
    uint reason;
};

// Written as a D-Bus structure of two unsigned integers; the reading operator must keep the same
// order of fields.
QDBusArgument &operator<<(QDBusArgument &argument, const StateStep &step)
{
    argument.beginStructure();
    argument << step.state << step.reason;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, StateStep &step)
{
    argument.beginStructure();
    argument >> step.state >> step.reason;
    argument.endStructure();
    return argument;
}

quint32 frequencyOf(int channel)
{
    // Channel 14 lies off the 5 MHz grid, which would put it at 2477. Channel 6 gives 2407 + 30 =
    // 2437, channel 36 gives 5000 + 180 = 5180.
    if (channel == 14)
        return 2484;
    return static_cast<quint32>(channel < 14 ? 2407 + 5 * channel : 5000 + 5 * channel);
}

// NetworkManager's own scale: -100 dBm and less is 0 %, -40 dBm and more 100 %.
uchar strengthOf(int rssi)
{
    // The division drops the fraction: -60 dBm gives 4000 / 60 = 66. The clamp also keeps the
    // result within a byte.
    return static_cast<uchar>(std::clamp((rssi + 100) * 100 / 60, 0, 100));
}

} // namespace

// Stands outside the unnamed namespace because the macro has to be used at global scope.
Q_DECLARE_METATYPE(StateStep)

NetworkManagerStandIn::NetworkManagerStandIn()
    : m_networkManager(QStringLiteral("org.freedesktop.NetworkManager"),
                       QStringLiteral(ZORVI_NETWORKMANAGER_MOCK))
{
    // Qt can send a type of one's own in a D-Bus call only once it is registered, and the list
    // counts as a type of its own.
    qDBusRegisterMetaType<StateStep>();
    qDBusRegisterMetaType<QList<StateStep>>();
    m_device = callMock(QStringLiteral("AddWiFiDevice"),
                        {QStringLiteral("wlan0"), QStringLiteral("wlan0"), int(deviceDisconnected)});
}

void NetworkManagerStandIn::stop()
{
    m_networkManager.stop();
}

void NetworkManagerStandIn::add(const QJsonObject &network)
{
    const QJsonObject simulation = network.value(QLatin1String("sim")).toObject();
    const bool wpa = network.contains(QLatin1String("WPA_IE"));
    const bool rsn = network.contains(QLatin1String("RSN_IE"));
    const bool secured = wpa || rsn || network.value(QLatin1String("WEP")).toBool();
    // The counter gives names ap0, ap1 and so on, so two networks with the same BSSID still become
    // two access points. Missing keys fall back to mode 2, channel 1 and -60 dBm.
    const QString path =
        callMock(QStringLiteral("AddAccessPoint"),
                 {m_device, QStringLiteral("ap%1").arg(m_accessPoints++), QString(),
                  network.value(QLatin1String("BSSID")).toString().toUpper(),
                  uint(network.value(QLatin1String("AP_MODE")).toInt(2)),
                  frequencyOf(network.value(QLatin1String("CHANNEL")).toInt(1)), uint(54'000),
                  QVariant::fromValue(strengthOf(network.value(QLatin1String("RSSI")).toInt(-60))), uint(0)});
    // A WEP network has the privacy flag alone, with both security words 0. The name goes as
    // bytes, and a missing one as an empty array.
    const QList<std::pair<QString, QVariant>> properties{
        {QStringLiteral("Ssid"), network.value(QLatin1String("SSID_STR")).toString().toUtf8()},
        {QStringLiteral("Flags"), secured ? privacy : 0U},
        {QStringLiteral("WpaFlags"), wpa ? wpaPersonal : 0U},
        {QStringLiteral("RsnFlags"), rsn ? rsnPersonal : 0U}};
    // The wrapper sends each value as a D-Bus variant, so one method takes both the bytes and the
    // integers.
    for (const auto &[name, value] : properties)
        callMock(QStringLiteral("SetProperty"),
                 {path, QStringLiteral("org.freedesktop.NetworkManager.AccessPoint"), name,
                  QVariant::fromValue(QDBusVariant(value))});
    if (simulation.contains(QLatin1String("passphrase")))
        callMock(QStringLiteral("SetAccessPointKey"),
                 {path, simulation.value(QLatin1String("passphrase")).toString()});
    // Preparing, then configuring, where it stays.
    if (simulation.contains(QLatin1String("delay")))
        callMock(QStringLiteral("SetAccessPointOutcome"),
                 {path, QVariant::fromValue(QList<StateStep>{{40, 0}, {50, 0}})});
}

QString NetworkManagerStandIn::callMock(const QString &method, const QVariantList &arguments) const
{
    return m_networkManager.callMock(QStringLiteral("/org/freedesktop/NetworkManager"), method, arguments)
        .arguments()
        .value(0)
        .toString();
}
