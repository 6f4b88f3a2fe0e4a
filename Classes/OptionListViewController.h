#pragma once

#include "Gui/TableViewController.h"

class SetupTabColumn;
class UITableViewExAppDelegate;

// A choice of one value from a fixed list, stored at once and checked: the value is the row.
class OptionListViewController : public TableViewController
{
    Q_OBJECT

public:
    struct Option
    {
        QString LabelText;
    };

    const QList<Option> &dataSourceArray() const { return m_dataSourceArray; }
    int selectedRow() const { return m_selectedRow; }
    // What a tap on the row does.
    void selectRow(int row);

protected:
    // previewsSound: the choice is a sound, played when chosen.
    OptionListViewController(UITableViewExAppDelegate &delegate, const char *titleKey,
                             const QList<const char *> &optionKeys, const char *column, bool previewsSound,
                             QWidget *parent);

private:
    void reloadData();

    UITableViewExAppDelegate &m_delegate;
    const SetupTabColumn &m_column;
    bool m_previewsSound;
    QList<Option> m_dataSourceArray;
    int m_selectedRow;
};
