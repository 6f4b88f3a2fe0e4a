// Start-up of the window against an empty Qt window on the same platform plugin: each process
// quits at its first paint (of the network list, for Zorvi) and prints its peak memory in KiB.
//   bench_window_startup empty
//   bench_window_startup label   (an empty window with one line of text: what fonts alone cost)
//   bench_window_startup zorvi [zorvi options]
#include "Classes/RootViewController.h"
#include "Gui/MainWindow.h"
#include "Gui/ZorviApplication.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

// Ends the event loop at the first paint of the widget it watches.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

void reportPeakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
}

} // namespace

int main(int argc, char *argv[])
{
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
        reportPeakMemory();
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
    const int status = ZorviApplication::runWindow(argc, argv, *options, [&](MainWindow &window) {
        window.rootViewController()->listView()->viewport()->installEventFilter(&firstPaint);
    });
    reportPeakMemory();
    return status;
}
