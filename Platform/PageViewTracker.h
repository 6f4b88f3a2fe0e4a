#pragma once

#include <QString>

#include <optional>

// The usage-analytics tracker that screens report their page views to.
class PageViewTracker
{
public:
    virtual ~PageViewTracker() = default;
    virtual void start(const QString &account, int dispatchPeriodSeconds) = 0;
    // The error when the page view cannot be taken.
    virtual std::optional<QString> trackPageview(const QString &page) = 0;
};
