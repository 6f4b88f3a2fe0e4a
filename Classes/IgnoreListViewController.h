#pragma once

#include "Classes/SavedNetworkListViewController.h"

// The ignored networks; a deleted one is listed again from the next scan on.
class IgnoreListViewController : public SavedNetworkListViewController
{
public:
    explicit IgnoreListViewController(UITableViewExAppDelegate &delegate, QWidget *parent = nullptr);
};
