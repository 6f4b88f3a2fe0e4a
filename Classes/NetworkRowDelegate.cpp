#include "Classes/NetworkRowDelegate.h"

#include "Classes/NetworkListModel.h"
#include "Gui/FittedText.h"
#include "Gui/ResourcePicture.h"
#include "Platform/LocalizedStringTable.h"

#include <QIcon>
#include <QPainter>

namespace {

constexpr int designWidth = 320;
// A row narrower than its design, beside a scroll bar, gives up that much of its name's room
// rather than scrolling sideways.
constexpr int narrowestShortfall = 40;

// Draws the text in the rectangle, shrunk to fit its width down to a readable size.
void drawFitted(QPainter *painter, const QRectF &rect, QFont font, const QString &text,
                Qt::Alignment alignment)
{
    const FittedText::Fit fit =
        FittedText::fit(font, text, rect.width(), NetworkRowDelegate::smallestReadableSize);
    font.setPixelSize(fit.pixelSize);
    painter->setFont(font);
    // A text that fits is drawn as it is: eliding it would shape it once more. One with length
    // variants (U+009C) is left to Qt, which measures only its first.
    const bool whole = fit.whole && !text.contains(QChar(0x9c));
    painter->drawText(rect, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                      whole ? text : QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width()));
}

// Everything right of the name moves with the right edge.
qreal stretchOf(const QRect &row)
{
    return qMax(-narrowestShortfall, row.width() - designWidth);
}

} // namespace

QFont NetworkRowDelegate::detailFont(const QStyleOptionViewItem &option)
{
    QFont small = option.font;
    small.setPixelSize(12);
    return small;
}

QRectF NetworkRowDelegate::detailRect(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The detail line reaches as far as the security word on its right leaves room; on the
    // connected row the mark takes the line above, beside the name, which has room to give.
    const qreal security = QFontMetricsF(detailFont(option))
                               .horizontalAdvance(index.data(NetworkListModel::SecurityRole).toString());
    const qreal detailWidth = qMax<qreal>(160, 260 - 6 - qMin<qreal>(security, 68) - 45);
    return {option.rect.left() + 45.0, option.rect.top() + 25.0, detailWidth + stretchOf(option.rect), 15};
}

const QIcon &NetworkRowDelegate::icon(const QString &name) const
{
    auto found = m_icons.find(name);
    if (found == m_icons.end())
        found = m_icons.insert(name, ResourcePicture::icon(name));
    return *found;
}

QSize NetworkRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return {designWidth - narrowestShortfall,
            index.data(NetworkListModel::BannerRole).toBool() ? bannerRowHeight : rowHeight};
}

void NetworkRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The banner row holds the banner view itself.
    if (index.data(NetworkListModel::BannerRole).toBool())
        return;
    painter->save();
    const QRect row = option.rect;
    painter->fillRect(row, Qt::white);
    // The keyboard's row is edged, plain to see from across a room, and lightly tinted: the
    // detail line's colour still reads at 4.5:1 on the tint.
    const bool focused = option.state & QStyle::State_HasFocus;
    if (focused)
        painter->fillRect(row, QColor(47, 111, 176, 20));
    painter->setPen(QColor(220, 224, 228));
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    if (focused)
        painter->fillRect(QRect(row.left(), row.top(), 4, row.height()), QColor(47, 111, 176));

    const qreal stretch = stretchOf(row);
    const auto at = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(row.left() + x, row.top() + y, w, h);
    };

    icon(index.data(NetworkListModel::SecurityIconRole).toString())
        .paint(painter, at(10, 13.333, 30, 30).toRect());
    icon(index.data(NetworkListModel::SignalIconRole).toString())
        .paint(painter, at(280 + stretch, 13.333, 30, 30).toRect());

    const bool connected = index.data(NetworkListModel::ConnectedRole).toBool();
    const QFont small = detailFont(option);
    QFont mark = small;
    mark.setBold(true);
    const QString connectedText = localizedString("connectedMsgKey");
    // The mark's font is measured only where it is drawn: loading it costs the first frame.
    const qreal markWidth =
        connected ? qMin<qreal>(QFontMetricsF(mark).horizontalAdvance(connectedText), 68) : 0;

    QFont name = option.font;
    name.setBold(true);
    name.setPixelSize(16);
    painter->setPen(QColor(30, 34, 38));
    const qreal nameWidth = connected ? qMin<qreal>(160, 260 - 6 - markWidth - 45) : 160;
    drawFitted(painter, at(45, 1, nameWidth + stretch, 26), name,
               index.data(NetworkListModel::NameRole).toString(), Qt::AlignLeft);

    painter->setPen(QColor(74, 112, 139));
    drawFitted(painter, detailRect(option, index), small, index.data(NetworkListModel::DetailRole).toString(),
               Qt::AlignLeft);

    const QString security = index.data(NetworkListModel::SecurityRole).toString();
    painter->setPen(QColor(60, 66, 72));
    if (connected) {
        // Said in words too, not by the icon alone; the security word keeps the detail line.
        drawFitted(painter, at(192 + stretch, 23, 68, 18), small, security, Qt::AlignRight);
        painter->setPen(QColor(25, 113, 63));
        drawFitted(painter, at(192 + stretch, 4, 68, 20), mark, connectedText, Qt::AlignRight);
    } else {
        drawFitted(painter, at(210 + stretch, 16, 50, 26), small, security, Qt::AlignRight);
    }
    painter->restore();
}
