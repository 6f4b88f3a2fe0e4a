#include "Core/ChannelSummary.h"

#include <QMap>

#include <utility>

QList<ChannelSummary> ChannelSummary::of(const QList<Network> &networks)
{
    QMap<std::pair<ChannelSpan::Band, int>, ChannelSummary> channels;
    for (const Network &network : networks) {
        if (network.span.channel <= 0)
            continue;
        ChannelSummary &summary = channels[{network.span.band, network.span.channel}];
        if (summary.count == 0 || network.rssi > summary.strongest.rssi)
            summary.strongest = network;
        summary.band = network.span.band;
        summary.channel = network.span.channel;
        ++summary.count;
    }
    return channels.values();
}
