#include "Gui/ResourcePicture.h"

#include "Platform/SystemLog.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QtMath>

namespace {

bool addPng(QIcon &icon, const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    icon.addPixmap(QPixmap::fromImage(image));
    return true;
}

} // namespace

QIcon ResourcePicture::icon(const QString &file)
{
    const QString path = QStringLiteral(":/images/") + file;
    QIcon icon;
    if (!addPng(icon, path)) {
        SystemLog::write(QStringLiteral("Cannot read the picture %1").arg(path));
        return icon;
    }
    // As QIcon does with a file: the large copy only for a screen that needs it.
    if (qCeil(qApp->devicePixelRatio()) >= 2 && path.endsWith(u".png")) {
        const QString twice = path.chopped(4) + QStringLiteral("@2x.png");
        if (QFile::exists(twice))
            addPng(icon, twice);
    }
    return icon;
}
