/*
 * Keeps the pages and the dispatch period it is given, for a test to compare.
 */
#pragma once

#include "Platform/PageViewTracker.h"

#include <QStringList>

// Notes the page views; can be told to refuse them.
class RecordingPageViewTracker : public PageViewTracker
{
public:
    void start(const QString &, int dispatchPeriodSeconds) override
    {
        dispatchPeriod = dispatchPeriodSeconds;
    }
    std::optional<QString> trackPageview(const QString &page) override
    {
        // A returned text means failure, and the refused page is left out of the list.
        if (refuse)
            return QStringLiteral("refused by the test");
        pages << page;
        return std::nullopt;
    }
    QStringList pages;
    int dispatchPeriod = 0;
    bool refuse = false;
};
