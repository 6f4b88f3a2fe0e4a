/*
 * Shows one list of stored networks and deletes entries from it. A derived class supplies the
 * loader and the deleter as plain functions, so the code here works on whichever stored list they
 * handle. The loader fills m_dataSourceArray, and reloadData turns it into table rows whose
 * callbacks carry their row number. A delete runs the deleter, then the loader, then reloadData,
 * so the numbers held by the rows keep matching the array. The array and the rows must therefore
 * be renewed together.
 */
#include "Classes/SavedNetworkListViewController.h"

#include "Classes/UITableViewExAppDelegate.h"
#include "Core/PrintableText.h"
#include "Gui/GroupedTableView.h"
#include "Platform/LocalizedStringTable.h"

#include <QPointer>
#include <QToolButton>

SavedNetworkListViewController::SavedNetworkListViewController(UITableViewExAppDelegate &delegate,
                                                               const char *titleKey, const char *emptyTextKey,
                                                               Loader loader, Deleter deleter,
                                                               QWidget *parent)
    : TableViewController(parent), m_delegate(delegate), m_loader(loader), m_deleter(deleter),
      m_editButton(new QToolButton)
{
    setWindowTitle(localizedString(titleKey));
    getNetworksListFromDB();
    m_editButton->setObjectName(QStringLiteral("EditButton"));
    m_editButton->setAutoRaise(true);
    connect(m_editButton, &QToolButton::clicked, this, [this] {
        // The flag tells which label the button carries, and a click does what that label says. It
        // does not ask the table, which a delete puts into editing mode by itself.
        if (m_editButtonShown)
            enableEdit();
        else
            disableEdit();
    });
    setRightItem(m_editButton);
    showEditButton();
    table()->setEmptyText(localizedString(emptyTextKey));
    reloadData();
}

void SavedNetworkListViewController::getNetworksListFromDB()
{
    SavedNetworks saved = m_delegate.savedNetworks();
    m_dataSourceArray = m_loader(saved);
}

void SavedNetworkListViewController::reloadData()
{
    GroupedTableView::Section entries;
    for (int row = 0; row < m_dataSourceArray.size(); ++row) {
        const ListedNetworkEntry &entry = m_dataSourceArray[row];
        GroupedTableView::Row line;
        // The stored name as it is, in a plain-text label of its own: escapes are for terminals.
        line.text = entry.ssid;
        line.detail = QStringLiteral("MAC: ") + entry.mac.toUpper();
        line.trailingText = entry.security;
        line.height = 48;
        line.deleteRequested = [this, row] { askToDelete(row); };
        line.deleted = [this, row] { deleteRow(row); };
        entries.rows.append(line);
    }
    table()->setSections({entries});
}

void SavedNetworkListViewController::askToDelete(int row)
{
    if (row < 0 || row >= m_dataSourceArray.size())
        return;
    // A key pressed by mistake deletes nothing: the Delete key and the row's menu ask first,
    // starting on Cancel. The answer deletes by the MAC asked about, whatever moved meanwhile.
    AlertRequest question;
    question.style = AlertRequest::Style::ActionSheet;
    question.title = localizedString("deleteEntryTitleKey");
    question.message = PrintableText::escaped(m_dataSourceArray[row].ssid) + QStringLiteral("\nMAC: ") +
                       m_dataSourceArray[row].mac.toUpper();
    question.buttons = {localizedString("DeleteButtonKey"), localizedString("CancelButtonKey")};
    // These numbers index the buttons above, and the answer comes back on the same scale: 0 is
    // Delete, 1 is Cancel.
    question.destructiveButton = 0;
    question.cancelButton = 1;
    const QPointer<SavedNetworkListViewController> screen(this);
    // The answer may come when the screen is gone, hence the guarded pointer and the callback's
    // own copy of the MAC.
    m_delegate.platform().alerts.show(question, [screen, mac = m_dataSourceArray[row].mac](int answer) {
        if (!screen || answer != 0)
            return;
        // Looks the row up again: asked about row 2 with row 0 deleted meanwhile, the entry is
        // found at 1. If it has gone too, the loop runs out and nothing is deleted.
        for (int at = 0; at < screen->m_dataSourceArray.size(); ++at) {
            if (screen->m_dataSourceArray[at].mac == mac) {
                screen->deleteRow(at);
                return;
            }
        }
    });
}

void SavedNetworkListViewController::deleteRow(int row)
{
    if (row < 0 || row >= m_dataSourceArray.size())
        return;
    SavedNetworks saved = m_delegate.savedNetworks();
    m_deleter(saved, m_dataSourceArray[row].mac);
    // The list is read back rather than shortened here, so it shows what the database holds, even
    // a row the deleter did not remove. This has to follow the deleter, which is handed a
    // reference into the array replaced here.
    getNetworksListFromDB();
    reloadData();
    // Every delete leaves the list in editing mode; the header button stays as it was.
    table()->setEditing(true);
    // The keyboard stays on the list, or on its header button once the list is empty.
    if (!table()->restoreFocus())
        m_editButton->setFocus();
}

void SavedNetworkListViewController::enableEdit()
{
    table()->setEditing(true);
    showDoneButton();
}

void SavedNetworkListViewController::disableEdit()
{
    table()->setEditing(false);
    showEditButton();
}

void SavedNetworkListViewController::showEditButton()
{
    m_editButtonShown = true;
    m_editButton->setText(localizedString("EditButtonKey"));
    m_editButton->setToolTip(localizedString("editListTipKey"));
}

void SavedNetworkListViewController::showDoneButton()
{
    m_editButtonShown = false;
    m_editButton->setText(localizedString("DoneButtonKey"));
    m_editButton->setToolTip(localizedString("doneListTipKey"));
}
