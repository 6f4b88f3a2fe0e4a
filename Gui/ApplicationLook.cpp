#include "Gui/ApplicationLook.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

void ApplicationLook::apply()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Base font and text colour through the palette: a stylesheet rule for every widget would
    // make each one pay for style-sheet styling.
    QFont font = QApplication::font();
    font.setPixelSize(14);
    QApplication::setFont(font);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::WindowText, QColor(0x1e, 0x22, 0x26));
    palette.setColor(QPalette::Text, QColor(0x1e, 0x22, 0x26));
    // A hint in an empty field still reads at 4.5:1 on white.
    palette.setColor(QPalette::PlaceholderText, QColor(0x64, 0x6d, 0x77));
    QApplication::setPalette(palette);
    QFile style(QStringLiteral(":/style/zorvi.qss"));
    if (style.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
}
