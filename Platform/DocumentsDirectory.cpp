#include "Platform/DocumentsDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

QString DocumentsDirectory::resolve(const QString &overridePath)
{
    const QString path = overridePath.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             : QFileInfo(overridePath).absoluteFilePath();
    // Made for its owner alone from the start, not opened up for a moment first.
    if (!QFileInfo::exists(path) && QDir().mkpath(QFileInfo(path).absolutePath()))
        ::mkdir(QFile::encodeName(path).constData(), S_IRWXU);
    return QDir::cleanPath(path);
}
