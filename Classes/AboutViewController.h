#pragma once

#include "Gui/ViewController.h"

#include <memory>

class UITableViewExAppDelegate;

namespace Ui {
class AboutViewController;
}

// The about tab: buttons to the donation, support and contribution pages, and what is running:
// the version, the licence and the wireless driver.
class AboutViewController : public ViewController
{
    Q_OBJECT

public:
    explicit AboutViewController(UITableViewExAppDelegate &delegate, QWidget *parent = nullptr);
    ~AboutViewController() override;

    void homePage();
    void supportPage();
    void contributePage();

protected:
    void viewDidLoad() override;

private:
    void open(const char *address);
    void showDriver();

    std::unique_ptr<Ui::AboutViewController> m_ui;
    UITableViewExAppDelegate &m_delegate;
};
