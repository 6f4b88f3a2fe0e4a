#include "Gui/TableViewController.h"

#include "ui_TableViewController.h"

TableViewController::TableViewController(QWidget *parent)
    : ViewController(parent), m_ui(std::make_unique<Ui::TableViewController>())
{
    m_ui->setupUi(this);
}

// Defined here, where the form's type is complete, as unique_ptr needs for deleting it.
TableViewController::~TableViewController() = default;

GroupedTableView *TableViewController::table() const
{
    return m_ui->table;
}

bool TableViewController::focusFirstControl()
{
    return m_ui->table->restoreFocus();
}
