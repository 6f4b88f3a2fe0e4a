#pragma once

#include "Gui/ViewController.h"

#include <memory>

class UITableViewExAppDelegate;

namespace Ui {
class HelpViewController;
}

// The help tab: what each icon of the network list and the detail screen means.
class HelpViewController : public ViewController
{
    Q_OBJECT

public:
    explicit HelpViewController(UITableViewExAppDelegate &delegate, QWidget *parent = nullptr);
    ~HelpViewController() override;

protected:
    void viewDidLoad() override;

private:
    std::unique_ptr<Ui::HelpViewController> m_ui;
    UITableViewExAppDelegate &m_delegate;
};
