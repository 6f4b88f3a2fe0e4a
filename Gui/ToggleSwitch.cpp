/*
 * Paints the switch from the button's state: checked, pressed, enabled and focused.
 * QAbstractButton does the toggling, so this class holds no state of its own.
 */
#include "Gui/ToggleSwitch.h"

#include <QPainter>
#include <QPainterPath>

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("ToggleSwitch"));
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return {51, 31};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal radius = track.height() / 2;
    const QColor on(52, 168, 83);
    painter.setPen(QPen(isChecked() ? on.darker(110) : QColor(200, 204, 209), 1));
    painter.setBrush(isChecked() ? on : QColor(229, 231, 235));
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawRoundedRect(track, radius, radius);

    const qreal knobSize = track.height() - 4;
    // At the hinted 51 by 31 the track is 48 by 28, from x 1.5 to 49.5, and the knob is 24 wide.
    // Its left edge is at 3.5 when off and at 49.5 - 2 - 24 = 23.5 when on, 2 pixels from the
    // track's end either way.
    const qreal knobX = isChecked() ? track.right() - 2 - knobSize : track.left() + 2;
    const QRectF knob(knobX, track.top() + 2, knobSize, knobSize);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(isDown() ? QColor(240, 240, 240) : Qt::white);
    painter.drawEllipse(knob);

    if (hasFocus()) {
        // Undoes the halved opacity a disabled switch is painted with.
        painter.setOpacity(1);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius + 1, radius + 1);
    }
}
