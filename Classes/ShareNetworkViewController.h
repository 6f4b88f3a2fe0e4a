#pragma once

#include "Core/NetworkShare.h"
#include "Gui/ViewController.h"

#include <memory>

namespace Ui {
class ShareNetworkViewController;
}

// A known network's QR code for a phone to join from, with its name and pass phrase beside it:
// the one screen that shows a saved pass phrase. It is made for one visit and takes the pass
// phrase with it when it goes.
class ShareNetworkViewController : public ViewController
{
    Q_OBJECT

public:
    explicit ShareNetworkViewController(NetworkShare share, QWidget *parent = nullptr);
    ~ShareNetworkViewController() override;

    const NetworkShare &share() const { return m_share; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<Ui::ShareNetworkViewController> m_ui;
    NetworkShare m_share;
};
