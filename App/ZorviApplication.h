#pragma once

#include "App/CommandLineOptions.h"

#include <optional>

class QIODevice;
struct QrMatrix;

// Starts Zorvi: a command when the command line names one, otherwise the window. The window is
// in a plugin of its own (libzorvi-window.so, WindowApplication) with Qt Widgets and all it
// loads, which a command does not wait for.
class ZorviApplication
{
public:
    static int run(int argc, char *argv[]);

    // The options, in the language they ask for; none, with the mistake said, when they are wrong.
    static std::optional<CommandLineOptions> options(int argc, char *argv[]);
    // Once the application exists: making it applies QT_LOGGING_RULES, which --verbose overrides.
    static void setUp(const CommandLineOptions &options);

    // The window plugin's entry point: it shows the window for the program's command line.
    using WindowEntryPoint = int (*)(int argc, char *argv[]);
    static constexpr const char *windowEntryPoint = "zorvi_window_main";
    // Its PNG picture of a QR code, for `share --png`: true once written to the device.
    using PictureEntryPoint = bool (*)(const QrMatrix *code, int modulePixels, QIODevice *device);
    static constexpr const char *pictureEntryPoint = "zorvi_write_qr_picture";

private:
    static int runWindow(int argc, char *argv[]);
};
