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
    // The title of the group with this tag, which is also the setup screen's title for it.
    static const char *titleKey(int tag);

private:
    QList<Entry> m_dataSourceArray;
};
