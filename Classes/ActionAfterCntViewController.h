#pragma once

#include "Classes/OptionListViewController.h"

// The choice of the follow-up action after an automatic join.
class ActionAfterCntViewController : public OptionListViewController
{
public:
    explicit ActionAfterCntViewController(UITableViewExAppDelegate &delegate, QWidget *parent = nullptr);

    // The text keys of the options; the value stored is the row, and row 0 names any other value.
    static const QList<const char *> &optionKeys();
};
