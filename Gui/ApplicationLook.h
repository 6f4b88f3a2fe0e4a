#pragma once

// The look of the window: Qt's Fusion style, the same on every desktop, under our stylesheet.
class ApplicationLook
{
public:
    static void apply();
};
