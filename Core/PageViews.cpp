#include "Core/PageViews.h"

#include "Core/BuildSettings.h"
#include "Platform/PageViewTracker.h"
#include "Platform/SystemLog.h"

void PageViews::report(PageViewTracker &tracker, const QString &page)
{
    tracker.start(QString::fromUtf8(BuildSettings::analyticsAccount), 10);
    if (const auto error = tracker.trackPageview(page))
        SystemLog::trace(QStringLiteral("Page view not reported: ") + *error);
}
