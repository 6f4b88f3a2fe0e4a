#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target needs around its input: an application object for the event loop, a
// log kept quiet, a stop that throws instead of ending the process, and checks that end it.
class FuzzHarness
{
public:
    // Once a process; later calls do nothing.
    static void prepare();

    static QByteArray bytes(const uint8_t *data, size_t size);
    // Writes the file whole, or ends the process: a target that cannot write its input tests nothing.
    static QString writeFile(const QString &directory, const QString &name, const QByteArray &bytes);

    // Ends the process with the reason when the condition is false, so the fuzzer keeps the input.
    static void require(bool condition, const char *what);
};
