#pragma once

#include "Platform/UrlOpener.h"

// Opens addresses the way the desktop session wants, portals included.
class DesktopServicesUrlOpener : public UrlOpener
{
public:
    void open(const QUrl &url) override;
};
