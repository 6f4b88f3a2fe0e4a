#include "Gui/TabBar.h"

#include <QStyleOptionTab>
#include <QStylePainter>

#include <algorithm>

namespace {

// Between the icon and its text, and around the two inside the tab.
constexpr int iconTextGap = 2;
constexpr int verticalMargin = 5;
constexpr int horizontalMargin = 6;
// The chosen tab's top line is drawn by the style over the label's margin.
constexpr int focusFrameWidth = 2;

} // namespace

TabBar::TabBar(QWidget *parent) : QTabBar(parent), m_selectedTextColor(palette().color(QPalette::Highlight))
{
}

void TabBar::setSelectedTextColor(const QColor &color)
{
    m_selectedTextColor = color;
    update();
}

int TabBar::labelHeight() const
{
    return iconSize().height() + iconTextGap + fontMetrics().height();
}

int TabBar::textWidth(int index) const
{
    // A font in points measures anew on a screen of another density.
    if (font() != m_measuredFont || logicalDpiY() != m_measuredDpi) {
        m_textWidths.clear();
        m_measuredFont = font();
        m_measuredDpi = logicalDpiY();
    }
    const QString text = tabText(index);
    auto width = m_textWidths.constFind(text);
    if (width == m_textWidths.constEnd())
        width = m_textWidths.insert(text, fontMetrics().horizontalAdvance(text));
    return *width;
}

QSize TabBar::tabSizeHint(int index) const
{
    return {std::max(iconSize().width(), textWidth(index)) + 2 * horizontalMargin,
            labelHeight() + 2 * verticalMargin};
}

QSize TabBar::minimumTabSizeHint(int index) const
{
    // A narrow window shortens the text rather than push a tab out of the bar.
    return {iconSize().width() + 2 * horizontalMargin, tabSizeHint(index).height()};
}

QRect TabBar::iconRect(int index) const
{
    const QRect tab = tabRect(index);
    const int top = tab.top() + (tab.height() - labelHeight()) / 2;
    return {tab.left() + (tab.width() - iconSize().width()) / 2, top, iconSize().width(),
            iconSize().height()};
}

QRect TabBar::textRect(int index) const
{
    const QRect tab = tabRect(index);
    const int width = std::min(textWidth(index) + 2, tab.width() - 2 * horizontalMargin);
    return {tab.left() + (tab.width() - width) / 2, iconRect(index).bottom() + 1 + iconTextGap, width,
            fontMetrics().height()};
}

void TabBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    for (int index = 0; index < count(); ++index) {
        QStyleOptionTab option;
        initStyleOption(&option, index);
        // The tab's own background and top line, as the style sheet draws them.
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        const bool selected = option.state & QStyle::State_Selected;
        const bool enabled = option.state & QStyle::State_Enabled;
        option.icon.paint(&painter, iconRect(index), Qt::AlignCenter,
                          enabled ? QIcon::Normal : QIcon::Disabled, selected ? QIcon::On : QIcon::Off);
        const QRect tab = tabRect(index);
        const QRect text = textRect(index);
        painter.setPen(selected ? m_selectedTextColor
                                : palette().color(enabled ? QPalette::Active : QPalette::Disabled,
                                                  QPalette::WindowText));
        // The whole text, or as much of it as the narrowest window has room for.
        const QString shown = text.width() < tab.width() - 2 * horizontalMargin
                                  ? tabText(index)
                                  : fontMetrics().elidedText(tabText(index), Qt::ElideRight, text.width());
        painter.drawText(text, Qt::AlignCenter, shown);
        if (option.state & QStyle::State_HasFocus) {
            // The keyboard's tab: a frame around its label, in the chosen tab's colour.
            QPen frame(m_selectedTextColor, focusFrameWidth);
            painter.setPen(frame);
            painter.setBrush(Qt::NoBrush);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRect label = iconRect(index).united(text).adjusted(-4, -2, 4, 2);
            painter.drawRoundedRect(label.intersected(tab.adjusted(1, 1, -1, -1)), 4, 4);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }
}
