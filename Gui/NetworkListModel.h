#pragma once

#include "Classes/SingleNetwork.h"

#include <QAbstractListModel>

#include <optional>

// The rows of the network list: one per record, drawn from the list the screen holds and the
// connection state it copied at its last refresh.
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
        SecurityIconRole
    };

    using QAbstractListModel::QAbstractListModel;

    // Rebuilds every row at once, so the count and the contents never disagree.
    void reload(const QList<SingleNetwork> &networks, const std::optional<QString> &connectedSSID,
                const std::optional<QString> &connectionStatus);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    const SingleNetwork &network(int row) const { return m_networks.at(row); }

private:
    QList<SingleNetwork> m_networks;
    std::optional<QString> m_connectedSSID;
    std::optional<QString> m_connectionStatus;
};
