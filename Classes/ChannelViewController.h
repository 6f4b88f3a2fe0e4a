#pragma once

#include "Gui/ViewController.h"

#include <memory>

class ChannelChart;
class NetworkListModel;
class PoliteAnnouncement;
class QScrollArea;

namespace Ui {
class ChannelViewController;
}

// The channels screen, reached from the network list: the list's networks drawn over the bands
// they take, one chart a band, the 6 GHz one only while a network is there. It follows the list's
// rows, so every refresh and every change of the connection shows here as it does there.
class ChannelViewController : public ViewController
{
    Q_OBJECT

public:
    explicit ChannelViewController(const NetworkListModel &model, QWidget *parent = nullptr);
    ~ChannelViewController() override;

    ChannelChart *chart(int band) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Draws the list's rows again.
    void reload();
    // Room for a scroll bar under a chart only where it is wider than the window.
    void fitBands();

    std::unique_ptr<Ui::ChannelViewController> m_ui;
    const NetworkListModel &m_model;
    PoliteAnnouncement *m_announcement;
};
