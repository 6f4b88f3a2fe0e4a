#pragma once

#include "Core/ChannelSpan.h"
#include "Core/ChannelSummary.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QWidget>

// One band of the air: each network a hump centred on what it takes, as wide as its channels and
// as high as its signal, in a colour of its own with its name. The keyboard, a click or a tap
// moves from one channel in use to the next; the channel there is said as its summary.
class ChannelChart : public QWidget
{
    Q_OBJECT

public:
    struct Network
    {
        QString name;
        QString mac;
        int rssi = 0;
        ChannelSpan span;
        bool joined = false;
        bool known = false;
    };

    explicit ChannelChart(QWidget *parent = nullptr);

    void setBand(ChannelSpan::Band band);
    ChannelSpan::Band band() const { return m_band; }
    // The channel chosen stays chosen while it is still in use.
    void setNetworks(const QList<Network> &networks);
    const QList<Network> &networks() const { return m_networks; }
    const QList<ChannelSummary> &channels() const { return m_channels; }

    // The channel chosen, or 0 before there is one in use.
    int currentChannel() const;
    void setCurrentChannel(int channel);
    // "Channel 6: 4 networks, strongest Linden Flat −41 dBm".
    static QString summaryText(const ChannelSummary &channel);
    // The colour a network is drawn in, the same from scan to scan; each dark enough to read on white.
    QColor colourOf(const QString &mac) const;
    static QList<QColor> palette();
    // Where a frequency is drawn, across the widget, and a signal, down it.
    double xOf(int mhz) const;
    double yOf(int rssi) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The chosen channel's summary, for a screen reader.
    void currentChannelChanged(const QString &summary);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The stretches of the band drawn, in MHz; the band's unused gaps between them are left out.
    struct Stretch
    {
        int lowMhz;
        int highMhz;
    };
    void layOut();
    double pixelsPerMhz() const;
    int plotWidthFor(double pixelsPerMhz) const;
    void moveBy(int step);
    void describeCurrent();

    ChannelSpan::Band m_band = ChannelSpan::Band::GHz2_4;
    QList<Network> m_networks;
    QList<ChannelSummary> m_channels;
    QList<Stretch> m_stretches;
    QHash<QString, QColor> m_colours;
    int m_current = -1;
};
