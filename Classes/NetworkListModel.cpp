#include "Classes/NetworkListModel.h"

#include "Classes/NetworkIcons.h"
#include "Core/PrintableText.h"
#include "Platform/LocalizedStringTable.h"

void NetworkListModel::reload(const QList<SingleNetwork> &networks, int bannerRows,
                              const std::optional<QString> &connectedSSID,
                              const std::optional<QString> &connectionStatus)
{
    beginResetModel();
    m_networks = networks;
    m_bannerRows = bannerRows;
    m_connectedSSID = connectedSSID;
    m_connectionStatus = connectionStatus;
    endResetModel();
}

int NetworkListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_networks.size()) + m_bannerRows;
}

const SingleNetwork *NetworkListModel::network(int row) const
{
    const qsizetype record = row - m_bannerRows;
    return record >= 0 && record < m_networks.size() ? &m_networks.at(record) : nullptr;
}

QVariant NetworkListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const SingleNetwork *record = network(index.row());
    if (!record)
        return role == BannerRole ? QVariant(true) : QVariant();
    const SingleNetwork &network = *record;
    switch (role) {
    case NameRole:
    case Qt::AccessibleTextRole:
        return PrintableText::escaped(network.SSID_STR());
    case DetailRole:
        return QStringLiteral("MAC: %1  %2: %3")
            .arg(PrintableText::escaped(network.BSSID().toUpper()), localizedString("ChannelMsgKey"),
                 QString::number(network.CHANNEL()));
    case SecurityRole:
        return network.OPEN_NETWORK();
    case SignalIconRole:
        return NetworkIcons::signalIcon(network.RSSI());
    case SecurityIconRole:
        return NetworkIcons::listSecurityIcon(network, m_connectedSSID, m_connectionStatus);
    default:
        return {};
    }
}
