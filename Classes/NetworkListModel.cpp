/*
 * Presents a copied list of networks as rows, with the banner rows first, so a row number is the
 * record's position plus the banner count. Reloading replaces records and connection state
 * together, while a connection change touches only the state and asks for a repaint. Each request
 * for data works out its text, icon name or mark afresh from these copies, so nothing derived has
 * to be kept in step.
 */
#include "Classes/NetworkListModel.h"

#include "Classes/NetworkIcons.h"
#include "Core/PrintableText.h"
#include "Platform/LocalizedStringTable.h"

void NetworkListModel::reload(const QList<SingleNetwork> &networks, int bannerRows,
                              const std::optional<QString> &connectedMac,
                              const std::optional<QString> &connectionStatus)
{
    // All four members change inside the reset, since views drop their old indexes around it. A
    // pointer handed out earlier by network() may dangle afterwards.
    beginResetModel();
    m_networks = networks;
    m_bannerRows = bannerRows;
    m_connectedMac = connectedMac;
    m_connectionStatus = connectionStatus;
    endResetModel();
}

void NetworkListModel::setConnection(const std::optional<QString> &connectedMac,
                                     const std::optional<QString> &connectionStatus)
{
    m_connectedMac = connectedMac;
    m_connectionStatus = connectionStatus;
    // An empty model has no valid first index to announce. Naming no roles marks all of them as
    // changed, so icons and spoken text are refreshed too.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

int NetworkListModel::rowOf(const QString &mac) const
{
    for (qsizetype record = 0; record < m_networks.size(); ++record) {
        // The first match wins; with one banner row, the record at position 2 is row 3.
        if (m_networks[record].BSSID().compare(mac, Qt::CaseInsensitive) == 0)
            return int(record) + m_bannerRows;
    }
    return -1;
}

int NetworkListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent must report zero rows.
    return parent.isValid() ? 0 : int(m_networks.size()) + m_bannerRows;
}

const SingleNetwork *NetworkListModel::network(int row) const
{
    // With one banner row, row 0 becomes -1 and yields no record.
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
    // Said in words when the icon says it too: an unknown network only once the join is confirmed.
    const bool connected = NetworkIcons::isConnected(network, m_connectedMac) &&
                           (network.isKnown() || m_connectionStatus == QStringLiteral("YES"));
    switch (role) {
    // The list view's own search by typing goes by the display text.
    case Qt::DisplayRole:
    case NameRole:
        return PrintableText::escaped(network.SSID_STR());
    case Qt::AccessibleTextRole:
        return NetworkIcons::spoken(network, connected);
    case ConnectedRole:
        return connected;
    case MacRole:
        return network.BSSID().toUpper();
    // Read out as the row's description, as it is drawn.
    case Qt::AccessibleDescriptionRole:
    case DetailRole:
        // Filling all three places in one call keeps a percent sign in an argument from being
        // taken as a placeholder.
        return QStringLiteral("MAC: %1  %2: %3")
            .arg(PrintableText::escaped(network.BSSID().toUpper()), localizedString("ChannelMsgKey"),
                 QString::number(network.CHANNEL()));
    case SecurityRole:
        return SingleNetwork::shownSecurity(network.OPEN_NETWORK());
    case SignalIconRole:
        return NetworkIcons::signalIcon(network.RSSI());
    case SecurityIconRole:
        return NetworkIcons::listSecurityIcon(network, m_connectedMac, m_connectionStatus);
    default:
        return {};
    }
}
