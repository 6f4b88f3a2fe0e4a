#pragma once

#include <QImage>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// What a QR code reader of its own (zbar's zbarimg) finds in a picture file.
namespace QrReader {

inline bool isAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

// The skip line of a test that needs the reader.
inline const char *missing()
{
    return "zbarimg is not installed (Debian's zbar-tools; scripts/install-dependencies installs it)";
}

// The text of the one code in the file, as UTF-8; a failure text when there is none.
inline QString decoded(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("zbarimg"),
                 {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                  QStringLiteral("-Sqrcode.enable"), path});
    if (!reader.waitForFinished(30'000) || reader.exitCode() != 0)
        return QStringLiteral("<zbarimg found no code: %1>")
            .arg(QString::fromUtf8(reader.readAllStandardError()).trimmed());
    QByteArray text = reader.readAllStandardOutput();
    // --raw ends the text with a line break of its own.
    if (text.endsWith('\n'))
        text.chop(1);
    return QString::fromUtf8(text);
}

// The modules that lines of block characters stand for, two rows a line: the reverse of drawing them.
inline QList<QList<bool>> modulesOfBlocks(const QString &blocks)
{
    QList<QList<bool>> rows;
    for (const QString &line : blocks.split(u'\n', Qt::SkipEmptyParts)) {
        QList<bool> upper;
        QList<bool> lower;
        for (const QChar block : line) {
            upper.append(block == u'█' || block == u'▀');
            lower.append(block == u'█' || block == u'▄');
        }
        rows << upper << lower;
    }
    return rows;
}

// What the reader finds in a code drawn in block characters, as a terminal would show it.
inline QString decodedBlocks(const QString &blocks)
{
    constexpr int pixels = 4;
    const QList<QList<bool>> modules = modulesOfBlocks(blocks);
    QImage image(int(modules.value(0).size()) * pixels, int(modules.size()) * pixels, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, modules[y / pixels].value(x / pixels) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("blocks.png"));
    if (!image.save(path))
        return QStringLiteral("<cannot write %1>").arg(path);
    return decoded(path);
}

} // namespace QrReader
