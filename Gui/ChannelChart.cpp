/*
 * Draws the networks of one Wi-Fi band as curves over a frequency axis and lets the keyboard or
 * pointer step between the channels in use. setNetworks keeps the networks of the band, summarises
 * them by channel, gives each MAC address a colour and calls layOut, which decides the stretches
 * of frequency that are drawn. xOf and yOf turn MHz and dBm into widget coordinates from those
 * stretches and the current size, so painting and clicks share one geometry. A new choice of
 * channel goes through describeCurrent, which updates the accessible description and emits the
 * signal.
 */
#include "Gui/ChannelChart.h"

#include "Platform/LocalizedStringTable.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The signal axis: from the noise floor to as strong as a network ever measures.
constexpr int weakestDbm = -100;
// The top of the plot. With weakestDbm it fixes the 80 dB that yOf spreads over the plot's height.
constexpr int strongestDbm = -20;
// Pixels kept free around the plot: dBm numbers at the left, their caption above, channel numbers
// below. The geometry methods and paintEvent all count from these, so drawing and clicks move
// together.
constexpr int leftAxis = 36;
constexpr int rightMargin = 10;
constexpr int topMargin = 24;
constexpr int bottomAxis = 24;
// Where an unused stretch of the band is left out.
constexpr int breakWidth = 14;
// Unused stretches narrower than this stay drawn: they are one channel's room.
constexpr int shortestBreakMhz = 40;
constexpr int labelFontPixels = 12;
constexpr int tickFontPixels = 11;
constexpr int longestLabel = 180;
const QColor background(Qt::white);
const QColor axisText(0x5a, 0x6b, 0x7b);
const QColor gridLine(0xe3, 0xe7, 0xeb);
const QColor chosenColumn(0xe8, 0xf0, 0xf8);
const QColor focusEdge(0x2f, 0x6f, 0xb0);

// Each at 4.5:1 or more on white, and far enough apart in hue to tell neighbours apart.
const std::array colours{QColor(0x1f, 0x5f, 0xbf), QColor(0xb0, 0x3a, 0x2e), QColor(0x1e, 0x7b, 0x34),
                         QColor(0x8e, 0x44, 0xad), QColor(0xa0, 0x4a, 0x00), QColor(0x00, 0x70, 0x7a),
                         QColor(0xb0, 0x30, 0x6a), QColor(0x5e, 0x62, 0x00), QColor(0x39, 0x49, 0xab),
                         QColor(0x7a, 0x52, 0x30), QColor(0x2b, 0x7a, 0x62), QColor(0x6a, 0x1b, 0x9a)};

// A hash of our own: the colour of a network stays the same from one run to the next.
uint stableHash(const QString &text)
{
    // Xor first, then multiply, as FNV-1a does, but over whole UTF-16 units instead of bytes. The
    // hash relies on unsigned overflow wrapping around.
    uint hash = 2166136261u;
    for (const QChar character : text) {
        hash ^= character.unicode();
        hash *= 16777619u;
    }
    return hash;
}

// The band's channels as it is planned, before any network is placed in it.
QList<std::pair<int, int>> plannedStretches(ChannelSpan::Band band)
{
    switch (band) {
    case ChannelSpan::Band::GHz2_4:
        return {{2402, 2482}};
    case ChannelSpan::Band::GHz5:
        // The 160 MHz between the two exceed shortestBreakMhz, so layOut leaves a break there
        // unless networks fill it.
        return {{5170, 5330}, {5490, 5835}};
    case ChannelSpan::Band::GHz6:
        // The first 480 MHz (channels 1 to 93), where 6 GHz networks are found most.
        return {{5945, 6425}};
    }
    // Reached only for a value outside the enumeration; layOut is then left with the networks' own
    // spans.
    return {};
}

// The numbers of the band's 20 MHz channels, as the axis names them.
QList<int> channelNumbers(ChannelSpan::Band band)
{
    // More channels than are planned for: paintEvent skips those outside the stretches drawn, so
    // the outer ones appear only once a network has widened the axis.
    QList<int> numbers;
    switch (band) {
    case ChannelSpan::Band::GHz2_4:
        for (int channel = 1; channel <= 14; ++channel)
            numbers << channel;
        break;
    case ChannelSpan::Band::GHz5:
        for (int channel = 32; channel <= 144; channel += 4)
            numbers << channel;
        // A second loop, because the step from 144 to 149 is five and not four.
        for (int channel = 149; channel <= 177; channel += 4)
            numbers << channel;
        break;
    case ChannelSpan::Band::GHz6:
        for (int channel = 1; channel <= 233; channel += 4)
            numbers << channel;
        break;
    }
    return numbers;
}

// 2.4 GHz channels are 5 MHz apart and each is named; the others are named every 20 MHz.
double narrowestPixelsPerMhz(ChannelSpan::Band band)
{
    // At least 5 * 3.2 = 16 pixels from one 2.4 GHz channel to the next, and 20 * 1.25 = 25 pixels
    // per 20 MHz elsewhere.
    return band == ChannelSpan::Band::GHz2_4 ? 3.2 : 1.25;
}

QString dbmText(int dbm)
{
    // A true minus sign: a hyphen reads as a dash.
    return QString::number(dbm).replace(u'-', QChar(0x2212)) + QStringLiteral(" dBm");
}

} // namespace

ChannelChart::ChannelChart(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The width may grow, while the height stays at the 240 pixels of sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Qt no longer clears the background for us, so paintEvent has to fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The planned stretches are there from the start, so that sizeHint and painting work before
    // any network is set.
    layOut();
}

void ChannelChart::setBand(ChannelSpan::Band band)
{
    m_band = band;
    setNetworks(m_networks);
}

void ChannelChart::setNetworks(const QList<Network> &networks)
{
    // Remembered by number before m_channels is replaced: the same index may mean another channel
    // in the new list.
    const int chosen = currentChannel();
    m_networks.clear();
    QList<ChannelSummary::Network> placed;
    for (const Network &network : networks) {
        // Networks of another band, or without a positive channel number, are missing from
        // networks() too, not just from the drawing.
        if (network.span.band != m_band || network.span.channel <= 0)
            continue;
        m_networks.append(network);
        placed.append({network.name, network.mac, network.rssi, network.span});
    }
    m_channels = ChannelSummary::of(placed);
    // Each its own colour while the palette lasts: a network whose colour a neighbour took first,
    // by MAC address, takes the next free one.
    QStringList macs;
    for (const Network &network : std::as_const(m_networks))
        macs.append(network.mac.toUpper());
    // Sorted, so that the colours don't depend on the order in which the networks were passed in.
    std::sort(macs.begin(), macs.end());
    m_colours.clear();
    QList<bool> used(colours.size(), false);
    for (qsizetype index = 0; index < macs.size(); ++index) {
        // The hash picks the first choice among the twelve colours, and the probe walks on from
        // there, wrapping at the end. If two addresses both hash to entry 11, the first in the
        // sort takes it and the second gets entry 0, if that is free.
        qsizetype colour = stableHash(macs[index]) % colours.size();
        for (qsizetype probe = 0; probe < qsizetype(colours.size()) && used[colour]; ++probe)
            colour = (colour + 1) % colours.size();
        used[colour] = true;
        // Once all twelve are taken the marks are cleared, so the thirteenth network starts a
        // second round with its hashed colour, and the probe can count on a free entry.
        if (std::all_of(used.begin(), used.end(), [](bool taken) { return taken; }))
            used.fill(false);
        m_colours.insert(macs[index], colours[colour]);
    }
    // paintEvent looks colours up by this field as it stands, so it must have the upper case of
    // the keys in m_colours.
    for (Network &network : m_networks)
        network.mac = network.mac.toUpper();
    m_current = -1;
    for (int index = 0; index < m_channels.size(); ++index) {
        if (m_channels[index].channel == chosen)
            m_current = index;
    }
    // The old channel is gone: the first one in use is chosen instead. The index stays -1 only
    // when no channel is in use.
    if (m_current < 0 && !m_channels.isEmpty())
        m_current = 0;
    // The stretches come before updateGeometry, because sizeHint is computed from them and a
    // network outside the planned band makes the chart wider.
    layOut();
    describeCurrent();
    updateGeometry();
    update();
}

int ChannelChart::currentChannel() const
{
    return m_current >= 0 && m_current < m_channels.size() ? m_channels[m_current].channel : 0;
}

// A channel that is not in use, or is chosen already, changes nothing and emits nothing.
void ChannelChart::setCurrentChannel(int channel)
{
    for (int index = 0; index < m_channels.size(); ++index) {
        if (m_channels[index].channel == channel && index != m_current) {
            m_current = index;
            describeCurrent();
            update();
        }
    }
}

QString ChannelChart::summaryText(const ChannelSummary &channel)
{
    const QString count = QString::number(channel.count) + u' ' +
                          localizedString(channel.count == 1 ? "spokenNetworkKey" : "spokenNetworksKey");
    return localizedString("ChannelMsgKey") + u' ' + QString::number(channel.channel) + QStringLiteral(": ") +
           count + QStringLiteral(", ") + localizedString("channelStrongestKey") + u' ' +
           channel.strongest.name + u' ' + dbmText(channel.strongest.rssi);
}

// An address that has no colour here gives an invalid QColor.
QColor ChannelChart::colourOf(const QString &mac) const
{
    return m_colours.value(mac.toUpper());
}

QList<QColor> ChannelChart::palette()
{
    return {colours.begin(), colours.end()};
}

// Merges the planned stretches and the networks' spans, sorted by their lower edge, into the
// stretches drawn. A span that starts less than 40 MHz after the last stretch's end extends it;
// any other starts a new one. The plain 5 GHz band gives 5170 to 5330 and 5490 to 5835, as the gap
// is 160 MHz.
void ChannelChart::layOut()
{
    QList<std::pair<int, int>> spans = plannedStretches(m_band);
    for (const Network &network : std::as_const(m_networks))
        spans.append({network.span.lowMhz(), network.span.highMhz()});
    std::sort(spans.begin(), spans.end());
    m_stretches.clear();
    for (const auto &[low, high] : spans) {
        // The maximum matters where a narrow span lies within a wide stretch: 5250 to 5270 after
        // 5170 to 5330 must leave the end at 5330.
        if (!m_stretches.isEmpty() && low - m_stretches.last().highMhz < shortestBreakMhz)
            m_stretches.last().highMhz = std::max(m_stretches.last().highMhz, high);
        else
            m_stretches.append({low, high});
    }
    // A little room beyond the outer channels' edges.
    if (!m_stretches.isEmpty()) {
        m_stretches.first().lowMhz -= 5;
        m_stretches.last().highMhz += 5;
    }
}

// The plain 5 GHz band is 165 + 350 = 515 MHz with its outer room: at 1.25 pixels per MHz that is
// 644 pixels rounded up, plus 14 for one break.
int ChannelChart::plotWidthFor(double pixelsPerMhz) const
{
    int mhz = 0;
    for (const Stretch &stretch : m_stretches)
        mhz += stretch.highMhz - stretch.lowMhz;
    return int(std::ceil(mhz * pixelsPerMhz)) + breakWidth * std::max(0, int(m_stretches.size()) - 1);
}

// Stretches the plot over the room left by margins and breaks, but not below the narrowest scale;
// a widget that is too narrow is cut off at the right instead. At 800 pixels the plain 5 GHz band
// has 740 left for 515 MHz, about 1.44 each.
double ChannelChart::pixelsPerMhz() const
{
    int mhz = 0;
    for (const Stretch &stretch : m_stretches)
        mhz += stretch.highMhz - stretch.lowMhz;
    const int room = width() - leftAxis - rightMargin - breakWidth * std::max(0, int(m_stretches.size()) - 1);
    return mhz > 0 ? std::max(narrowestPixelsPerMhz(m_band), double(room) / mhz) : 1.0;
}

// Walks the stretches from the left, adding up their widths and breaks. A frequency inside a break
// lands on the next stretch's left edge: 5400 is drawn where 5490 is. One below the first stretch
// lands on the axis.
double ChannelChart::xOf(int mhz) const
{
    const double scale = pixelsPerMhz();
    double x = leftAxis;
    for (const Stretch &stretch : m_stretches) {
        if (mhz <= stretch.highMhz)
            return x + std::max(0, mhz - stretch.lowMhz) * scale;
        x += (stretch.highMhz - stretch.lowMhz) * scale + breakWidth;
    }
    // Beyond the last stretch: the break added after it is taken back, which leaves its right
    // edge.
    return x - breakWidth;
}

// Stronger signals get smaller values. At a height of 240 the plot is 192 high, so -60 dBm gives
// 24 + 192 * 40 / 80 = 120.
double ChannelChart::yOf(int rssi) const
{
    const int clamped = std::clamp(rssi, weakestDbm, strongestDbm);
    const double plotHeight = height() - topMargin - bottomAxis;
    return topMargin + plotHeight * (strongestDbm - clamped) / double(strongestDbm - weakestDbm);
}

QSize ChannelChart::sizeHint() const
{
    return {leftAxis + plotWidthFor(narrowestPixelsPerMhz(m_band)) + rightMargin, 240};
}

QSize ChannelChart::minimumSizeHint() const
{
    return sizeHint();
}

// Paints from back to front: chosen column, grid, axis, curves, then names. Later layers cover
// earlier ones, so the order is part of the picture.
void ChannelChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), background);
    const double base = yOf(weakestDbm);
    const int plotRight = width() - rightMargin;

    // The chosen channel's column, under everything else.
    if (const int chosen = currentChannel(); chosen > 0) {
        // 10 MHz to each side, whatever width the networks on the channel have.
        const int centre = ChannelSpan::channelMhz(m_band, chosen);
        const QRectF column(QPointF(xOf(centre - 10), topMargin), QPointF(xOf(centre + 10), base));
        painter.fillRect(column, chosenColumn);
        if (hasFocus()) {
            painter.setPen(QPen(focusEdge, 2));
            painter.drawRect(column.adjusted(1, 1, -1, -1));
        }
    }

    // The signal grid, every 20 dB, named on the left.
    QFont tickFont = font();
    tickFont.setPixelSize(tickFontPixels);
    painter.setFont(tickFont);
    for (int dbm = -90; dbm <= -30; dbm += 20) {
        const double y = yOf(dbm);
        painter.setPen(QPen(gridLine, 1));
        painter.drawLine(QPointF(leftAxis, y), QPointF(plotRight, y));
        painter.setPen(axisText);
        painter.drawText(QRectF(0, y - 8, leftAxis - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(dbm).replace(u'-', QChar(0x2212)));
    }
    painter.drawText(QRectF(0, 0, leftAxis + 60, topMargin - 6), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("dBm"));

    // The channel axis: as many numbers as fit, the chosen one in bold.
    const QFontMetrics tickMetrics(tickFont);
    // Pixels between two neighbouring channel numbers. If "177" measured 20 pixels, 26 pixels over
    // a spacing of 16 would round up to 2, and every second channel would be named.
    const double perChannel = (m_band == ChannelSpan::Band::GHz2_4 ? 5 : 20) * pixelsPerMhz();
    const int every =
        std::max(1, int(std::ceil((tickMetrics.horizontalAdvance(QStringLiteral("177")) + 6) / perChannel)));
    painter.setPen(QPen(axisText, 1));
    painter.drawLine(QPointF(leftAxis, base), QPointF(plotRight, base));
    int counted = 0;
    for (const int channel : channelNumbers(m_band)) {
        const int centre = ChannelSpan::channelMhz(m_band, channel);
        // The channel's whole 20 MHz must be in a stretch, give or take 5 MHz. With channel 14
        // centred on 2484 MHz, its upper edge of 2494 misses the plain band's limit of 2487 + 5,
        // so it stays out until a network widens the stretch.
        const bool inside = std::any_of(m_stretches.begin(), m_stretches.end(), [centre](const Stretch &s) {
            return centre - 10 >= s.lowMhz - 5 && centre + 10 <= s.highMhz + 5;
        });
        if (!inside)
            continue;
        const double x = xOf(centre);
        painter.drawLine(QPointF(x, base), QPointF(x, base + 3));
        // The count goes first, so it advances for the chosen channel too and the choice doesn't
        // shift which others are named.
        if (counted++ % every != 0 && channel != currentChannel())
            continue;
        QFont numberFont = tickFont;
        numberFont.setBold(channel == currentChannel());
        painter.setFont(numberFont);
        painter.drawText(QRectF(x - 20, base + 3, 40, bottomAxis - 3), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(channel));
    }
    // Where unused channels are left out.
    for (int index = 1; index < m_stretches.size(); ++index) {
        // xOf gives the left edge of the stretch after the break; half a break back is its middle.
        const double x = xOf(m_stretches[index].lowMhz) - breakWidth / 2.0;
        painter.setPen(QPen(axisText, 1));
        painter.drawLine(QPointF(x - 3, base + 4), QPointF(x + 1, base - 4));
        painter.drawLine(QPointF(x + 1, base + 4), QPointF(x + 5, base - 4));
    }

    if (m_networks.isEmpty()) {
        painter.setPen(axisText);
        painter.setFont(font());
        painter.drawText(QRectF(leftAxis, topMargin, plotRight - leftAxis, base - topMargin), Qt::AlignCenter,
                         localizedString("channelBandEmptyKey"));
        return;
    }

    // Weakest first, so that the strongest and the joined network lie on top.
    QList<const Network *> order;
    // Pointers into m_networks, which stays unchanged while painting.
    for (const Network &network : std::as_const(m_networks))
        order.append(&network);
    // The joined network sorts last whatever its signal; the rest go by signal, and equal ones
    // keep their order.
    std::stable_sort(order.begin(), order.end(), [](const Network *a, const Network *b) {
        return a->joined != b->joined ? b->joined : a->rssi < b->rssi;
    });
    for (const Network *network : std::as_const(order)) {
        const double left = xOf(network->span.lowMhz());
        const double right = xOf(network->span.highMhz());
        const double peak = yOf(network->rssi);
        // Both handles at 4/3 of the height: the curve's middle reaches the signal exactly.
        const double handle = base + (peak - base) * 4.0 / 3.0;
        const double inset = (right - left) * 0.12;
        QPainterPath hump(QPointF(left, base));
        // With the base at 216 and the peak at 120, the handles lie at 216 - 128 = 88, and the
        // curve's middle rises three quarters of that, 96 pixels, to 120.
        hump.cubicTo(QPointF(left + inset, handle), QPointF(right - inset, handle), QPointF(right, base));
        QColor fill = m_colours.value(network->mac);
        // Translucent, so that overlapping networks show through each other.
        fill.setAlpha(network->joined ? 90 : 38);
        painter.setBrush(fill);
        painter.setPen(QPen(m_colours.value(network->mac), network->joined ? 3.0 : 1.5));
        painter.drawPath(hump);
    }

    // Names over their peaks, strongest first; a name that would cover one already placed moves
    // up, then down, a line at a time.
    QFont labelFont = font();
    labelFont.setPixelSize(labelFontPixels);
    QList<QRectF> taken;
    // Reversed, the joined network comes first and has the first choice of place for its name.
    std::reverse(order.begin(), order.end());
    for (const Network *network : std::as_const(order)) {
        QFont own = labelFont;
        own.setBold(network->joined);
        const QFontMetrics metrics(own);
        const QString mark = network->known ? QStringLiteral("\u2605 ") : QString();
        const QString text = metrics.elidedText(mark + network->name, Qt::ElideRight, longestLabel);
        const QSizeF size(metrics.horizontalAdvance(text) + 8, metrics.height() + 2);
        const double centre = xOf(network->span.centreMhz());
        // The inner maximum keeps the upper bound from falling below the lower one, which
        // std::clamp requires, when the name is wider than the room.
        const double x = std::clamp(centre - size.width() / 2, double(leftAxis),
                                    std::max(double(leftAxis), width() - size.width()));
        const double natural = std::max(0.0, yOf(network->rssi) - size.height() - 2);
        // Up one line, down one line, up two, down two...; where every place inside the chart
        // covers a name, the one that covers least.
        QRectF place;
        double leastCovered = -1;
        for (int step = 0; step < 24; ++step) {
            // The division is whole: steps 0 to 4 give 0, -1, 1, -2 and 2 lines.
            const double offset = (step + 1) / 2 * size.height() * (step % 2 ? -1 : 1);
            const QRectF candidate(QPointF(x, natural + offset), size);
            if (candidate.top() < 0 || candidate.bottom() > base)
                continue;
            double covered = 0;
            for (const QRectF &other : std::as_const(taken)) {
                const QRectF overlap = other.intersected(candidate);
                covered += overlap.width() * overlap.height();
            }
            // Strictly less, so that of equally covered places the earlier one, nearer the peak,
            // wins.
            if (leastCovered < 0 || covered < leastCovered) {
                place = candidate;
                leastCovered = covered;
            }
            if (covered == 0)
                break;
        }
        // No step fitted between the top and the base, as in a very low chart: the name stays at
        // its natural place.
        if (leastCovered < 0)
            place = QRectF(QPointF(x, natural), size);
        taken.append(place);
        // A name moved away from its peak keeps a thin line to it.
        const QPointF peak(centre, yOf(network->rssi));
        // At its natural place a name ends 2 pixels above the peak and the difference is 0; a move
        // by one line exceeds half a line.
        if (std::abs(place.bottom() + 2 - peak.y()) > size.height() / 2) {
            painter.setPen(QPen(m_colours.value(network->mac), 1));
            painter.drawLine(peak, QPointF(std::clamp(peak.x(), place.left() + 4, place.right() - 4),
                                           place.bottom() < peak.y() ? place.bottom() : place.top()));
        }
        painter.setPen(Qt::NoPen);
        // A nearly opaque ground keeps the name readable over curves and grid.
        painter.setBrush(QColor(255, 255, 255, 235));
        painter.drawRoundedRect(place, 3, 3);
        painter.setPen(m_colours.value(network->mac));
        painter.setFont(own);
        painter.drawText(place, Qt::AlignCenter, text);
    }
}

// Steps through the channels in use by index and stops at the ends without wrapping.
void ChannelChart::moveBy(int step)
{
    if (m_channels.isEmpty())
        return;
    const int next = std::clamp(m_current + step, 0, int(m_channels.size()) - 1);
    if (next == m_current)
        return;
    m_current = next;
    describeCurrent();
    update();
}

void ChannelChart::describeCurrent()
{
    const QString summary = m_current >= 0 && m_current < m_channels.size()
                                ? summaryText(m_channels[m_current])
                                : localizedString("channelBandEmptyKey");
    // The same summary is not announced twice, as after a scan that changed nothing on the chosen
    // channel.
    if (summary == accessibleDescription())
        return;
    // Set before the event goes out, so that a screen reader asking in response gets the new text.
    setAccessibleDescription(summary);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    emit currentChannelChanged(summary);
}

void ChannelChart::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        moveBy(-1);
        break;
    case Qt::Key_Right:
        moveBy(1);
        break;
    case Qt::Key_Home:
        // A step of the whole length is clamped to the first channel: from index 2 of 4, 2 - 4 =
        // -2 becomes 0. End works the same way.
        moveBy(-int(m_channels.size()));
        break;
    case Qt::Key_End:
        moveBy(int(m_channels.size()));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted at the ends too, where nothing moved, so the key doesn't travel on to a parent.
    event->accept();
}

void ChannelChart::mousePressEvent(QMouseEvent *event)
{
    // The channel in use nearest the finger: a channel's own column may be narrower than a finger.
    int nearest = -1;
    double shortest = 0;
    for (int index = 0; index < m_channels.size(); ++index) {
        const double distance =
            std::abs(xOf(ChannelSpan::channelMhz(m_band, m_channels[index].channel)) - event->position().x());
        // Between two equally near channels the first in the list stays.
        if (nearest < 0 || distance < shortest) {
            nearest = index;
            shortest = distance;
        }
    }
    if (nearest >= 0)
        moveBy(nearest - m_current);
    setFocus(Qt::MouseFocusReason);
}

void ChannelChart::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // paintEvent edges the chosen column only with the focus, so gaining or losing it needs a
    // repaint.
    update();
}

void ChannelChart::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
