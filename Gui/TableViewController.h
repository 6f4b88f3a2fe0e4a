#pragma once

#include "Gui/ViewController.h"

#include <memory>

class GroupedTableView;

namespace Ui {
class TableViewController;
}

// A screen that is one grouped table: the settings and the lists and choices they open.
class TableViewController : public ViewController
{
    Q_OBJECT

public:
    explicit TableViewController(QWidget *parent = nullptr);
    ~TableViewController() override;

    GroupedTableView *table() const;
    // The row the keyboard was last on, or the first.
    bool focusFirstControl() override;

private:
    std::unique_ptr<Ui::TableViewController> m_ui;
};
