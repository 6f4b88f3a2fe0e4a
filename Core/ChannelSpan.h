#pragma once

#include <QJsonObject>
#include <QString>

// The part of the air a network takes: its band, its primary channel and the width it sends on.
// A driver may tell the width ("CHANNEL_WIDTH", MHz) and the primary channel's frequency
// ("FREQUENCY", MHz); without a width a network is taken to use one 20 MHz channel, and without
// a frequency channels 1 to 14 are 2.4 GHz and any other channel 5 GHz.
struct ChannelSpan
{
    enum class Band
    {
        GHz2_4,
        GHz5,
        GHz6
    };

    Band band = Band::GHz2_4;
    int channel = 0;
    int widthMhz = defaultWidthMhz;

    static constexpr int defaultWidthMhz = 20;

    static ChannelSpan fromDictionary(const QJsonObject &dictionary);
    // The span of a channel given alone, at the default width.
    static ChannelSpan ofChannel(int channel);

    // The centre frequency of a channel of the band.
    static int channelMhz(Band band, int channel);
    // The middle of what the network takes. A wide 5 or 6 GHz network takes the block of channels
    // its primary channel falls in; on 2.4 GHz the records do not say on which side the second
    // channel lies, so a wide network there is drawn around its primary channel.
    int centreMhz() const;
    int lowMhz() const { return centreMhz() - widthMhz / 2; }
    int highMhz() const { return centreMhz() + widthMhz / 2; }

    // "2.4 GHz", "5 GHz", "6 GHz".
    static QString bandName(Band band);

    friend bool operator==(const ChannelSpan &, const ChannelSpan &) = default;
};
