#include "Platform/DesktopUrlOpener.h"

#include "Platform/SystemLog.h"

#include <QProcess>

void DesktopUrlOpener::open(const QUrl &url)
{
    // The address is one argument of its own: no shell sees it.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}))
        SystemLog::write(
            QStringLiteral("Cannot open %1: xdg-open did not start").arg(url.toString(QUrl::FullyEncoded)));
}
