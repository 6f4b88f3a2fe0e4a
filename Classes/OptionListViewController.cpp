/*
 * Shows a fixed list of options as one section of rows, the chosen row's index being the setting's
 * value. That value is read from the column once, at construction; a tap then goes through
 * selectRow, which updates the index, writes it back and rebuilds the rows.
 */
#include "Classes/OptionListViewController.h"

#include "Classes/SetupTabColumn.h"
#include "Classes/UITableViewExAppDelegate.h"
#include "Gui/GroupedTableView.h"
#include "Platform/LocalizedStringTable.h"

// The column name must be one SetupTabColumn knows, as the lookup's result is dereferenced at
// once.
OptionListViewController::OptionListViewController(UITableViewExAppDelegate &delegate, const char *titleKey,
                                                   const QList<const char *> &optionKeys, const char *column,
                                                   bool previewsSound, QWidget *parent)
    : TableViewController(parent), m_delegate(delegate),
      m_column(*SetupTabColumn::named(QString::fromLatin1(column))), m_previewsSound(previewsSound),
      m_selectedRow(int(m_column.valueIn(delegate.currentSettings())))
{
    setWindowTitle(localizedString(titleKey));
    for (const char *key : optionKeys)
        m_dataSourceArray.append({localizedString(key)});
    reloadData();
    // The keyboard arrives on the option chosen.
    if (m_selectedRow >= 0 && m_selectedRow < m_dataSourceArray.size())
        table()->setFocusRow(0, m_selectedRow);
}

void OptionListViewController::selectRow(int row)
{
    // Set before reloadData, which places the checkmark by it.
    m_selectedRow = row;
    m_column.write(m_delegate, row);
    reloadData();
    if (m_previewsSound)
        m_delegate.playAlert(m_selectedRow);
}

void OptionListViewController::reloadData()
{
    GroupedTableView::Section options;
    for (int row = 0; row < m_dataSourceArray.size(); ++row) {
        GroupedTableView::Row option;
        option.text = m_dataSourceArray[row].LabelText;
        // A stored value outside the list, such as 5 with five options, checks no row.
        option.accessory = row == m_selectedRow ? GroupedTableView::Row::Accessory::Checkmark
                                                : GroupedTableView::Row::Accessory::None;
        option.chosen = row == m_selectedRow;
        // Captured by value, row keeps its own index for each tap after the loop ends.
        option.activated = [this, row] { selectRow(row); };
        options.rows.append(option);
    }
    table()->setSections({options});
}
