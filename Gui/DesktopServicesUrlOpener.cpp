/*
 * Hands an address to the desktop and logs it when Qt reports failure, since open has no result to
 * return.
 */
#include "Gui/DesktopServicesUrlOpener.h"

#include "Platform/SystemLog.h"

#include <QDesktopServices>

void DesktopServicesUrlOpener::open(const QUrl &url)
{
    if (!QDesktopServices::openUrl(url))
        SystemLog::write(QStringLiteral("Cannot open %1: the desktop has no program for it")
                             .arg(url.toString(QUrl::FullyEncoded)));
}
