// Start-up of the window against an empty Qt window on the same platform plugin: each process
// quits after its first paint (of the network list, for Zorvi) and prints when that was (real
// time in nanoseconds) and its peak memory in KiB.
//   bench_window_startup empty
//   bench_window_startup label   (an empty window with one line of text: what fonts alone cost)
//   bench_window_startup zorvi [zorvi options]
//   bench_window_startup zorvi-window [zorvi options]   (the first paint of the list, filled or not)
#include "App/MainWindow.h"
#include "App/ZorviApplication.h"
#include "Classes/RootViewController.h"
#include "Core/DriverHost.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <sys/resource.h>

namespace {

long long realTimeNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Ends the event loop after the first paint of the widget it watches that shows what it waits
// for: the window draws before the start-up scan is in, and that paint is not the list.
class FirstPaint : public QObject
{
public:
    long long paintedAt = 0;
    std::function<bool()> shown = [] { return true; };

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Timed once the paint has been done and flushed.
        if (event->type() == QEvent::Paint && !m_seen && shown()) {
            m_seen = true;
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    paintedAt = realTimeNanoseconds();
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

void report(const FirstPaint &firstPaint)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %ld\n", firstPaint.paintedAt, usage.ru_maxrss);
}

} // namespace

int main(int argc, char *argv[])
{
    // The window hosts its driver in a process of the same program, as zorvi does.
    if (DriverHost::isAsked(argc, argv))
        return DriverHost::run(argc, argv);
    if (argc >= 2 && (std::strcmp(argv[1], "empty") == 0 || std::strcmp(argv[1], "label") == 0)) {
        QApplication application(argc, argv);
        QWidget window;
        window.resize(360, 640);
        if (std::strcmp(argv[1], "label") == 0)
            new QLabel(QStringLiteral("Zorvi"), &window);
        FirstPaint firstPaint;
        window.installEventFilter(&firstPaint);
        window.show();
        application.exec();
        report(firstPaint);
        return 0;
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
    const int status = ZorviApplication::runWindow(argc, argv, *options, [&](MainWindow &window) {
        QListView *list = window.rootViewController()->listView();
        firstPaint.shown = [list, filled] { return !filled || list->model()->rowCount() > 0; };
        list->viewport()->installEventFilter(&firstPaint);
    });
    report(firstPaint);
    return status;
}
