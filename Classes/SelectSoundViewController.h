#pragma once

#include "Classes/OptionListViewController.h"

// The choice of the sound played after an automatic join, heard when chosen.
class SelectSoundViewController : public OptionListViewController
{
public:
    explicit SelectSoundViewController(UITableViewExAppDelegate &delegate, QWidget *parent = nullptr);

    // The text keys of the options; the value stored is the row, and row 0 names any other value.
    static const QList<const char *> &optionKeys();
};
