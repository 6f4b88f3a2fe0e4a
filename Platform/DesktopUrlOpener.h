#pragma once

#include "Platform/UrlOpener.h"

// Opens addresses with the desktop's xdg-open, the way every desktop and the portals expect.
class DesktopUrlOpener : public UrlOpener
{
public:
    void open(const QUrl &url) override;
};
