#include "Gui/QrCodeView.h"

#include "Gui/QrCodePicture.h"

#include "Gui/AccessibleRole.h"

#include <QPainter>

#include <cmath>

QrCodeView::QrCodeView(QWidget *parent) : QWidget(parent)
{
    // A picture to a screen reader, named by what the code does.
    useAccessibleRole<QrCodeView, QAccessible::Graphic>();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void QrCodeView::setCode(const QrMatrix &code)
{
    m_code = code;
    updateGeometry();
    update();
}

QSize QrCodeView::minimumSizeHint() const
{
    // Two pixels a module is the least a phone's camera reads from a screen.
    const int side = (m_code.size + 2 * QrMatrix::quietZone) * 2;
    return {side, side};
}

QSize QrCodeView::sizeHint() const
{
    const int side = (m_code.size + 2 * QrMatrix::quietZone) * 6;
    return {side, side};
}

void QrCodeView::paintEvent(QPaintEvent *)
{
    if (m_code.size == 0)
        return;
    // Whole device pixels a module, so a dense screen gets a sharp code, not a smoothed one.
    const qreal ratio = devicePixelRatioF();
    const int side = int(std::floor(std::min(width(), height()) * ratio));
    QImage picture = QrCodePicture::image(m_code, QrCodePicture::modulePixelsFor(m_code, side));
    picture.setDevicePixelRatio(ratio);
    // In the middle, on a device pixel.
    const QPointF corner(std::floor((width() * ratio - picture.width()) / 2) / ratio,
                         std::floor((height() * ratio - picture.height()) / 2) / ratio);
    QPainter painter(this);
    // Light all round, whatever lies behind: a reader finds the code's edge against it.
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(corner, picture);
}
