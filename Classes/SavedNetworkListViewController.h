#pragma once

#include "Core/ListedNetworkEntry.h"
#include "Gui/TableViewController.h"

class QToolButton;
class SavedNetworks;
class UITableViewExAppDelegate;

// A list of stored networks to review and delete: name, MAC address and security of each, in
// the order the database keeps them.
class SavedNetworkListViewController : public TableViewController
{
    Q_OBJECT

public:
    const QList<ListedNetworkEntry> &dataSourceArray() const { return m_dataSourceArray; }
    // The header bar's button shows "Edit" (true) or "Done".
    bool editButtonShown() const { return m_editButtonShown; }
    // Deletes the row's entries by their MAC text as stored, as a swipe or the delete button does.
    void deleteRow(int row);
    // The Delete key's way: asks first, then deletes as deleteRow does.
    void askToDelete(int row);
    void enableEdit();
    void disableEdit();

protected:
    using Loader = QList<ListedNetworkEntry> (*)(SavedNetworks &);
    using Deleter = void (*)(SavedNetworks &, const QString &mac);
    SavedNetworkListViewController(UITableViewExAppDelegate &delegate, const char *titleKey,
                                   const char *emptyTextKey, Loader loader, Deleter deleter, QWidget *parent);

private:
    void getNetworksListFromDB();
    void reloadData();
    void showEditButton();
    void showDoneButton();

    UITableViewExAppDelegate &m_delegate;
    Loader m_loader;
    Deleter m_deleter;
    QList<ListedNetworkEntry> m_dataSourceArray;
    QToolButton *m_editButton;
    bool m_editButtonShown = true;
};
