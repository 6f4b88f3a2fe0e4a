#pragma once

#include "Core/ChannelSpan.h"

#include <QList>
#include <QString>

// How crowded one channel is: the networks whose primary channel it is, and the strongest of them.
struct ChannelSummary
{
    struct Network
    {
        QString name;
        QString mac;
        int rssi = 0;
        ChannelSpan span;
    };

    ChannelSpan::Band band = ChannelSpan::Band::GHz2_4;
    int channel = 0;
    int count = 0;
    // The first of the strongest, in the order given.
    Network strongest;

    // One summary per channel in use, by band and then channel; a network on channel 0 (one the
    // driver could not place) is left out.
    static QList<ChannelSummary> of(const QList<Network> &networks);
};
