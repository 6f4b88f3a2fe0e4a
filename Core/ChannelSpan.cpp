#include "Core/ChannelSpan.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array widthsMhz{20, 40, 80, 160, 320};
// A 5 GHz block of bonded channels starts at 36 below channel 149 and at 149 above; 6 GHz blocks
// start at channel 1.
constexpr int lowBlockStart5 = 36;
constexpr int highBlockStart5 = 149;
constexpr int blockStart6 = 1;
// One channel number is 5 MHz.
constexpr int channelStepMhz = 5;

// No frequency (0): the band its channel number says.
ChannelSpan::Band bandOf(int frequency, int channel)
{
    if (frequency >= 5925)
        return ChannelSpan::Band::GHz6;
    if (frequency >= 4900)
        return ChannelSpan::Band::GHz5;
    if (frequency > 0)
        return ChannelSpan::Band::GHz2_4;
    return channel >= 1 && channel <= 14 ? ChannelSpan::Band::GHz2_4 : ChannelSpan::Band::GHz5;
}

} // namespace

ChannelSpan ChannelSpan::fromDictionary(const QJsonObject &dictionary)
{
    ChannelSpan span;
    span.channel = dictionary.value(QLatin1String("CHANNEL")).toInt();
    span.band = bandOf(dictionary.value(QLatin1String("FREQUENCY")).toInt(), span.channel);
    const int width = dictionary.value(QLatin1String("CHANNEL_WIDTH")).toInt();
    // A width no standard has, or one wider than its band allows, is not believed.
    const int widest = span.band == Band::GHz2_4 ? 40 : span.band == Band::GHz5 ? 160 : 320;
    if (std::find(widthsMhz.begin(), widthsMhz.end(), width) != widthsMhz.end() && width <= widest)
        span.widthMhz = width;
    return span;
}

ChannelSpan ChannelSpan::ofChannel(int channel)
{
    ChannelSpan span;
    span.channel = channel;
    span.band = bandOf(0, channel);
    return span;
}

int ChannelSpan::channelMhz(Band band, int channel)
{
    switch (band) {
    case Band::GHz2_4:
        return channel == 14 ? 2484 : 2407 + channelStepMhz * channel;
    case Band::GHz5:
        return 5000 + channelStepMhz * channel;
    case Band::GHz6:
        return channel == 2 ? 5935 : 5950 + channelStepMhz * channel;
    }
    return 0;
}

int ChannelSpan::centreMhz() const
{
    const int primary = channelMhz(band, channel);
    if (widthMhz == defaultWidthMhz || band == Band::GHz2_4 || (band == Band::GHz6 && channel == 2))
        return primary;
    const int start = band == Band::GHz6           ? blockStart6
                      : channel >= highBlockStart5 ? highBlockStart5
                                                   : lowBlockStart5;
    if (channel < start)
        return primary;
    const int blockChannels = widthMhz / channelStepMhz;
    const int blockStart = start + (channel - start) / blockChannels * blockChannels;
    // The block's first channel is 20 MHz wide; its middle is half the block beyond that one's low edge.
    return channelMhz(band, blockStart) - defaultWidthMhz / 2 + widthMhz / 2;
}

QString ChannelSpan::bandName(Band band)
{
    switch (band) {
    case Band::GHz2_4:
        return QStringLiteral("2.4 GHz");
    case Band::GHz5:
        return QStringLiteral("5 GHz");
    case Band::GHz6:
        return QStringLiteral("6 GHz");
    }
    return {};
}
