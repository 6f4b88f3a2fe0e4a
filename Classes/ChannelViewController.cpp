/*
 * Keeps three band charts in step with the network list's model. A reset or a data change in the
 * model leads to reload(), which copies the rows into plain records, gives the same list to each
 * chart and then fits the heights. Resizing takes a shorter path, through the event filter to
 * fitBands() alone. The model is held by reference and has to outlive this screen.
 */
#include "Classes/ChannelViewController.h"

#include "Classes/NetworkListModel.h"
#include "Gui/ChannelChart.h"
#include "Gui/PoliteAnnouncement.h"
#include "Platform/LocalizedStringTable.h"
#include "ui_ChannelViewController.h"

#include <QEvent>
#include <QScrollBar>

ChannelViewController::ChannelViewController(const NetworkListModel &model, QWidget *parent)
    : ViewController(parent), m_ui(std::make_unique<Ui::ChannelViewController>()), m_model(model),
      m_announcement(new PoliteAnnouncement(this))
{
    m_ui->setupUi(this);
    setWindowTitle(localizedString("channelsKey"));
    m_ui->channelScroll->setAccessibleName(windowTitle());
    const std::tuple<ChannelChart *, QLabel *, QScrollArea *, ChannelSpan::Band> bands[] = {
        {m_ui->chart2, m_ui->lablBand2, m_ui->band2Scroll, ChannelSpan::Band::GHz2_4},
        {m_ui->chart5, m_ui->lablBand5, m_ui->band5Scroll, ChannelSpan::Band::GHz5},
        {m_ui->chart6, m_ui->lablBand6, m_ui->band6Scroll, ChannelSpan::Band::GHz6},
    };
    for (const auto &[chart, title, scroll, band] : bands) {
        chart->setBand(band);
        scroll->installEventFilter(this);
        title->setText(ChannelSpan::bandName(band));
        chart->setAccessibleName(ChannelSpan::bandName(band) + u' ' + localizedString("channelBandKey"));
        // The keyboard's channel stays in view, and is said.
        connect(chart, &ChannelChart::currentChannelChanged, this,
                [this, chart, scroll](const QString &summary) {
                    const int centre = ChannelSpan::channelMhz(chart->band(), chart->currentChannel());
                    // Keeps a margin of 60 pixels beside the channel and none above or below.
                    scroll->ensureVisible(int(chart->xOf(centre)), chart->height() / 2, 60, 0);
                    // Without the keyboard focus a change of channel still scrolls the chart, but
                    // is not spoken.
                    if (chart->hasFocus())
                        m_announcement->announce(summary);
                });
    }
    m_ui->lablLegend->setText(localizedString("channelLegendKey"));
    connect(&m_model, &QAbstractItemModel::modelReset, this, &ChannelViewController::reload);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &ChannelViewController::reload);
    // The signals tell only of later changes; rows already in the model are drawn here.
    reload();
}

ChannelViewController::~ChannelViewController() = default;

ChannelChart *ChannelViewController::chart(int band) const
{
    switch (ChannelSpan::Band(band)) {
    case ChannelSpan::Band::GHz2_4:
        return m_ui->chart2;
    case ChannelSpan::Band::GHz5:
        return m_ui->chart5;
    case ChannelSpan::Band::GHz6:
        return m_ui->chart6;
    }
    // Reached for a number that is none of the three bands, so a caller with an unchecked number
    // has to test for null.
    return nullptr;
}

void ChannelViewController::reload()
{
    QList<ChannelChart::Network> networks;
    for (int row = 0; row < m_model.rowCount(); ++row) {
        const SingleNetwork *network = m_model.network(row);
        if (!network)
            continue;
        networks.append({network->SSID_STR(), network->BSSID(), network->RSSI(), network->span(),
                         m_model.index(row).data(NetworkListModel::ConnectedRole).toBool(),
                         network->isKnown()});
    }
    for (ChannelChart *chart : {m_ui->chart2, m_ui->chart5, m_ui->chart6})
        chart->setNetworks(networks);
    // Asks the chart what it holds, not the list passed to it, so this has to come after
    // setNetworks().
    const bool sixInUse = !m_ui->chart6->networks().isEmpty();
    m_ui->lablBand6->setVisible(sixInUse);
    m_ui->band6Scroll->setVisible(sixInUse);
    fitBands();
}

void ChannelViewController::fitBands()
{
    for (QScrollArea *scroll : {m_ui->band2Scroll, m_ui->band5Scroll, m_ui->band6Scroll}) {
        const QWidget *chart = scroll->widget();
        // A chart that needs 700 pixels in an area 600 wide gets the scroll bar's height added to
        // its own; in an area of 700 or more it does not. Only the width decides, so a resize
        // caused by setFixedHeight() itself works out the same height and ends there.
        const bool scrolls = chart->minimumSizeHint().width() > scroll->width();
        scroll->setFixedHeight(chart->sizeHint().height() +
                               (scrolls ? scroll->horizontalScrollBar()->sizeHint().height() : 0));
    }
}

bool ChannelViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        fitBands();
    return ViewController::eventFilter(watched, event);
}
