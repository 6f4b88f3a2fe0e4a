#include "Gui/ApplicationLook.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

void ApplicationLook::apply()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile style(QStringLiteral(":/style/zorvi.qss"));
    if (style.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
}
