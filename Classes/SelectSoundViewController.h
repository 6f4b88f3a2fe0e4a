#pragma once

#include "Classes/OptionListViewController.h"

// The choice of the sound played after an automatic join, heard when chosen.
class SelectSoundViewController : public OptionListViewController
{
public:
    explicit SelectSoundViewController(UITableViewExAppDelegate &delegate, QWidget *parent = nullptr);
};
