#pragma once

#include "App/MainWindow.h"
#include "support/DelegateFixture.h"

#include <memory>

// The application started on the fixture as the window's start-up does, with its window shown;
// for suites that link the App floor.
inline std::unique_ptr<MainWindow> launchedWindow(DelegateFixture &base)
{
    base.delegate.applicationDidFinishLaunching();
    base.settle();
    auto window = std::make_unique<MainWindow>(base.delegate, true);
    window->show();
    return window;
}
