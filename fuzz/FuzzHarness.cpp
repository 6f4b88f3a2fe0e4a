/*
 * Gives each fuzz target its surroundings and turns a failed check into an abort, which a fuzzer
 * records as a crash. A target calls prepare() first, wraps its raw input with bytes(), and uses
 * writeFile() when the code under test reads from a path.
 */
#include "FuzzHarness.h"

#include "Platform/SystemLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

void FuzzHarness::prepare()
{
    // QCoreApplication keeps references to argc and argv, so they are static like the application
    // and outlive the call.
    static int argc = 1;
    static char name[] = "zorvi-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    // Damaged input is what a fuzzer gives all the time: the lines it brings are no news.
    static const SystemLog::Sink standardError = SystemLog::setSink([](const QString &) {});
}

QByteArray FuzzHarness::bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

QString FuzzHarness::writeFile(const QString &directory, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(directory).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        std::abort();
    }
    return path;
}

void FuzzHarness::require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz: broken: %s\n", what);
    std::abort();
}
