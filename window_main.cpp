#include "App/WindowApplication.h"
#include "App/ZorviApplication.h"
#include "Gui/QrCodePicture.h"

#include <type_traits>

// The window's plugin: Qt Gui and Widgets and the libraries they load come with it, so that the
// command line starts without them.
extern "C" __attribute__((visibility("default"))) int zorvi_window_main(int argc, char *argv[])
{
    return WindowApplication::run(argc, argv);
}

extern "C" __attribute__((visibility("default"))) bool
zorvi_write_qr_picture(const QrMatrix *code, int modulePixels, QIODevice *device)
{
    return QrCodePicture::image(*code, modulePixels).save(device, "PNG");
}

static_assert(std::is_same_v<decltype(&zorvi_window_main), ZorviApplication::WindowEntryPoint>);
static_assert(std::is_same_v<decltype(&zorvi_write_qr_picture), ZorviApplication::PictureEntryPoint>);
