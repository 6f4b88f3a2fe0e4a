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
    if (!QFileInfo::exists(path) && QDir().mkpath(path))
        ::chmod(QFile::encodeName(path).constData(), S_IRWXU);
    return QDir::cleanPath(path);
}
