#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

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

} // namespace QrReader
