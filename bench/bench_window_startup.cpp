// Start-up of the window: the process quits after its first paint (of the network list) and
// prints when that was (real time in nanoseconds) and its peak memory in KiB. Its floor, an empty
// window, is bench_empty_window.
//   bench_window_startup zorvi [zorvi options]
//   bench_window_startup zorvi-window [zorvi options]   (the first paint of the list, filled or not)
// With ZORVI_FIRST_FRAME=FILE.png it keeps a picture of the window as it was painted then, to see
// that a faster start-up shows the same.
#include "App/MainWindow.h"
#include "App/WindowApplication.h"
#include "Classes/RootViewController.h"
#include "Core/DriverHost.h"
#include "FirstPaint.h"

#include <QListView>
#include <QPixmap>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // The window hosts its driver in a process of the same program, as zorvi does.
    if (DriverHost::isAsked(argc, argv))
        return DriverHost::run(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_window_startup zorvi|zorvi-window [zorvi options]\n");
        return 2;
    }
    QStringList arguments{QStringLiteral("zorvi")};
    for (int index = 2; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    QString error;
    const std::optional<CommandLineOptions> options = CommandLineOptions::parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }
    FirstPaint firstPaint;
    const bool filled = std::strcmp(argv[1], "zorvi-window") != 0;
    const int status = WindowApplication::runWindow(argc, argv, *options, [&](MainWindow &window) {
        QListView *list = window.rootViewController()->listView();
        firstPaint.shown = [list, filled] { return !filled || list->model()->rowCount() > 0; };
        list->viewport()->installEventFilter(&firstPaint);
        if (const QString picture = qEnvironmentVariable("ZORVI_FIRST_FRAME"); !picture.isEmpty())
            firstPaint.painted = [&window, picture] {
                if (!window.grab().save(picture))
                    std::fprintf(stderr, "bench_window_startup: could not write %s\n", qPrintable(picture));
            };
    });
    firstPaint.report();
    return status;
}
