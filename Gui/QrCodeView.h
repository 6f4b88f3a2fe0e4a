#pragma once

#include "Platform/QrMatrix.h"

#include <QWidget>

// A QR code as large as the widget lets it be, square, in the middle, dark on light in its
// quiet zone whatever the theme.
class QrCodeView : public QWidget
{
    Q_OBJECT

public:
    explicit QrCodeView(QWidget *parent = nullptr);

    void setCode(const QrMatrix &code);
    const QrMatrix &code() const { return m_code; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QrMatrix m_code;
};
