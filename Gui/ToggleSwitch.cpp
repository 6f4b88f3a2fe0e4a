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

namespace {

constexpr int trackHeight = 31;
// The off track's edge and the focus ring stand out from a white row (3.6:1 and 5.2:1).
const QColor offEdge(0x7d, 0x87, 0x93);
const QColor focusRing(0x2f, 0x6f, 0xb0);

} // namespace

QSize ToggleSwitch::sizeHint() const
{
    // Drawn 31 points high in a finger's 44.
    return {55, 44};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, (height() - trackHeight - 4) / 2.0, width(), trackHeight + 4);
    const QRectF track = area.adjusted(3.5, 3.5, -3.5, -3.5);
    const qreal radius = track.height() / 2;
    const QColor on(52, 168, 83);
    painter.setPen(QPen(isChecked() ? on.darker(110) : offEdge, 1.5));
    painter.setBrush(isChecked() ? on : QColor(229, 231, 235));
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawRoundedRect(track, radius, radius);

    const qreal knobSize = track.height() - 4;
    const qreal knobX = isChecked() ? track.right() - 2 - knobSize : track.left() + 2;
    const QRectF knob(knobX, track.top() + 2, knobSize, knobSize);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(isDown() ? QColor(240, 240, 240) : Qt::white);
    painter.drawEllipse(knob);

    if (hasFocus()) {
        painter.setOpacity(1);
        painter.setPen(QPen(focusRing, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), radius + 2, radius + 2);
    }
}
