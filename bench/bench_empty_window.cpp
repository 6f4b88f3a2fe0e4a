// The floor of the window's start-up: an empty Qt window on the same platform plugin, linked to
// Qt Widgets alone, that quits after its first paint and prints when that was and its peak memory.
//   bench_empty_window         (an empty window)
//   bench_empty_window label   (with one line of text: what fonts alone cost)
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(360, 640);
    if (argc >= 2 && std::strcmp(argv[1], "label") == 0)
        new QLabel(QStringLiteral("Zorvi"), &window);
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    application.exec();
    firstPaint.report();
    return 0;
}
