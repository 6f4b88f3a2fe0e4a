#pragma once

#include "Gui/ViewController.h"

#include <memory>

namespace Ui {
class SingleNetworkViewController;
}

// One network in detail: its name, MAC address, security, signal, channel, noise and status,
// filled by the network list before every display.
class SingleNetworkViewController : public ViewController
{
    Q_OBJECT

public:
    explicit SingleNetworkViewController(QWidget *parent = nullptr);
    ~SingleNetworkViewController() override;

    struct Fields
    {
        QString title;
        QString networkName;
        QString mac;
        QString authentication;
        QString strength;
        QString channel;
        QString noise;
        QString securityStatusIcon;
    };
    void fill(const Fields &fields);

    // The values as filled in, not as displayed: a join uses the name exactly as the air gave it.
    const Fields &fields() const { return m_fields; }

private:
    std::unique_ptr<Ui::SingleNetworkViewController> m_ui;
    Fields m_fields;
};
