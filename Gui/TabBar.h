#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTabBar>

// A phone's tab bar: each tab's icon stands over its own text, the two centred together in the
// tab however wide it is. Names, roles and keys stay those of Qt's tab bar.
class TabBar : public QTabBar
{
    Q_OBJECT
    // The chosen tab's text; the others take the palette's window text. Set by the style sheet.
    Q_PROPERTY(QColor selectedTextColor READ selectedTextColor WRITE setSelectedTextColor)

public:
    explicit TabBar(QWidget *parent = nullptr);

    QColor selectedTextColor() const { return m_selectedTextColor; }
    void setSelectedTextColor(const QColor &color);

    // Where the tab's icon and its text are drawn.
    QRect iconRect(int index) const;
    QRect textRect(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The icon and the line of text under it, as one block of this height.
    int labelHeight() const;
    // Qt lays the bar out again and again, asking each tab's size each time: a text is measured
    // once in each font.
    int textWidth(int index) const;

    QColor m_selectedTextColor;
    mutable QFont m_measuredFont;
    mutable int m_measuredDpi = 0;
    mutable QHash<QString, int> m_textWidths;
};
