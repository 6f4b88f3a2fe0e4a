#pragma once

#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

// Draws a network row: the status icon, the name, the detail line, the security word and the
// signal icon, at their places in a 320-point row; the right-hand elements keep their distance
// from the right edge on a wider window.
class NetworkRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int rowHeight = 47;
    static constexpr int bannerRowHeight = 54;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Where the row's detail line (MAC address, channel) is drawn, in its font before fitting.
    static QRectF detailRect(const QStyleOptionViewItem &option, const QModelIndex &index);
    static QFont detailFont(const QStyleOptionViewItem &option);
    static constexpr int smallestReadableSize = 10;

private:
    // Each picture is decoded once, not at every paint of every row.
    const QIcon &icon(const QString &name) const;
    mutable QHash<QString, QIcon> m_icons;
};
