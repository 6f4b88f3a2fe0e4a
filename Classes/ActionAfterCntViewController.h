#pragma once

#include "Classes/OptionListViewController.h"

// The choice of the follow-up action after an automatic join.
class ActionAfterCntViewController : public OptionListViewController
{
public:
    explicit ActionAfterCntViewController(UITableViewExAppDelegate &delegate, QWidget *parent = nullptr);
};
