#pragma once

#include "Gui/TableViewController.h"

// The help of one settings group: a title and an explanation for each of its settings.
class GroupHelpViewController : public TableViewController
{
    Q_OBJECT

public:
    struct Entry
    {
        QString labelKey;  // the entry's title
        QString sourceKey; // its explanation
    };

    // tag: the group's number plus one; any other tag gives an empty screen.
    explicit GroupHelpViewController(int tag, QWidget *parent = nullptr);

    const QList<Entry> &dataSourceArray() const { return m_dataSourceArray; }

private:
    QList<Entry> m_dataSourceArray;
};
