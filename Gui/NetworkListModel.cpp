/*
 * Answers a view's questions about the network list from copies taken at the last reload. The
 * connection state is held beside the records because the security icon depends on both, so a
 * change in either reaches the view through another reload.
 */
#include "Gui/NetworkListModel.h"

#include "Core/NetworkIcons.h"
#include "Core/PrintableText.h"
#include "Platform/LocalizedStringTable.h"

void NetworkListModel::reload(const QList<SingleNetwork> &networks,
                              const std::optional<QString> &connectedSSID,
                              const std::optional<QString> &connectionStatus)
{
    beginResetModel();
    m_networks = networks;
    m_connectedSSID = connectedSSID;
    m_connectionStatus = connectionStatus;
    endResetModel();
}

int NetworkListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_networks.size());
}

QVariant NetworkListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_networks.size())
        return {};
    const SingleNetwork &network = m_networks.at(index.row());
    switch (role) {
    case NameRole:
    case Qt::AccessibleTextRole:
        return PrintableText::escaped(network.SSID_STR());
    case DetailRole:
        // One arg call with all three texts fills the placeholders in a single pass, so a percent
        // sign inside one text isn't taken for a placeholder.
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
