#include "Classes/SingleNetwork.h"

#include "Core/PrintableText.h"

SingleNetwork::SingleNetwork(const QString &name, const QString &BSSID, const QString &security, int RSSI,
                             int CHANNEL, int AP_MODE, int NOISE, int network_type_flg)
    : m_SSID_STR(name), m_BSSID(BSSID), m_OPEN_NETWORK(security), m_RSSI(RSSI), m_CHANNEL(CHANNEL),
      m_AP_MODE(AP_MODE), m_NOISE(NOISE), m_network_type_flg(network_type_flg)
{
}

QString SingleNetwork::securityWordOf(const QJsonObject &dictionary)
{
    if (dictionary.value(QLatin1String("WEP")).toBool())
        return QStringLiteral("WEP");
    if (dictionary.contains(QLatin1String("WPA_IE")))
        return QStringLiteral("WPA");
    if (dictionary.contains(QLatin1String("RSN_IE")))
        return QStringLiteral("WPA2");
    return QStringLiteral("OPEN");
}

QString SingleNetwork::nameOf(const QJsonObject &dictionary)
{
    const auto name = dictionary.constFind(QLatin1String("SSID_STR"));
    return name == dictionary.constEnd() ? QStringLiteral("[hidden]") : name->toString();
}

QString SingleNetwork::printable() const
{
    return QStringLiteral("{SSID = \"%1\"; SSID_STR = \"%1\"; BSSID = \"%2\"; OPEN_NETWORK = %3; RSSI = %4; "
                          "CHANNEL = %5; AP_MODE = %6; NOISE = %7; network_type_flg = %8}")
        .arg(PrintableText::escaped(m_SSID_STR), PrintableText::escaped(m_BSSID), m_OPEN_NETWORK,
             QString::number(m_RSSI), QString::number(m_CHANNEL), QString::number(m_AP_MODE),
             QString::number(m_NOISE), QString::number(m_network_type_flg));
}

QJsonObject SingleNetwork::toJson() const
{
    return {{QStringLiteral("SSID"), m_SSID_STR},
            {QStringLiteral("SSID_STR"), m_SSID_STR},
            {QStringLiteral("BSSID"), m_BSSID},
            {QStringLiteral("OPEN_NETWORK"), m_OPEN_NETWORK},
            {QStringLiteral("RSSI"), m_RSSI},
            {QStringLiteral("CHANNEL"), m_CHANNEL},
            {QStringLiteral("AP_MODE"), m_AP_MODE},
            {QStringLiteral("NOISE"), m_NOISE},
            {QStringLiteral("network_type_flg"), m_network_type_flg}};
}
