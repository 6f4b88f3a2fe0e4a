#pragma once

#include <QString>

class PageViewTracker;

// The page view a screen reports when it is created: the tracker started under the build's
// account, sending every 10 seconds, then the page; a refusal is one trace line: usage counts
// that go missing are nothing the person using Zorvi asked for or can act on.
class PageViews
{
public:
    static void report(PageViewTracker &tracker, const QString &page);
};
