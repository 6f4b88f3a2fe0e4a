#pragma once

#include "Classes/SavedNetworkListViewController.h"

// The known networks, each deleted with its remembered pass phrase.
class KnownListViewController : public SavedNetworkListViewController
{
public:
    explicit KnownListViewController(UITableViewExAppDelegate &delegate, QWidget *parent = nullptr);
};
