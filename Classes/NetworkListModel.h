#pragma once

#include "Classes/SingleNetwork.h"

#include <QAbstractListModel>

#include <optional>

// The rows of the network list: the banner row when there is one, then one per record, drawn
// from the list the screen holds and the connection state it copied last.
class NetworkListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        NameRole = Qt::UserRole + 1,
        DetailRole,
        SecurityRole,
        SignalIconRole,
        SecurityIconRole,
        BannerRole,
        ConnectedRole,
        MacRole
    };

    using QAbstractListModel::QAbstractListModel;

    // Rebuilds every row at once, so the count and the contents never disagree.
    void reload(const QList<SingleNetwork> &networks, int bannerRows,
                const std::optional<QString> &connectedMac, const std::optional<QString> &connectionStatus);
    // The connection changed: the rows stay, their marks are drawn again.
    void setConnection(const std::optional<QString> &connectedMac,
                       const std::optional<QString> &connectionStatus);
    // The row of the access point with this MAC address (any letter case), or -1.
    int rowOf(const QString &mac) const;

    // The record a row shows, or none for the banner row.
    const SingleNetwork *network(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<SingleNetwork> m_networks;
    int m_bannerRows = 0;
    std::optional<QString> m_connectedMac;
    std::optional<QString> m_connectionStatus;
};
