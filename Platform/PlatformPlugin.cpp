#include "Platform/PlatformPlugin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

void *PlatformPlugin::entryPoint(const QStringList &directories, const QString &name, const char *symbol,
                                 QString &error)
{
    const QString fileName = QStringLiteral("libzorvi-%1.so").arg(name);
    QString path;
    for (const QString &directory : directories) {
        const QString candidate = QDir(directory).filePath(fileName);
        if (QFileInfo::exists(candidate)) {
            path = QDir::cleanPath(candidate);
            break;
        }
    }
    if (path.isEmpty()) {
        error = QStringLiteral("The plugin %1 is in none of %2.")
                    .arg(fileName, directories.join(QStringLiteral(", ")));
        return nullptr;
    }
    void *library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) {
        error =
            QStringLiteral("The plugin %1 does not load (%2).").arg(path, QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    void *entry = dlsym(library, symbol);
    if (!entry)
        error = QStringLiteral("The plugin %1 has no %2.").arg(path, QString::fromLatin1(symbol));
    return entry;
}
