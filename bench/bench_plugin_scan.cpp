// One scan of a driver plugin loaded into this process, timed in its steps: loading, opening and
// binding it, the scan itself, and the close and unload. What Zorvi's driver host spends on the
// plugin, without the processes around it.
//
//   bench_plugin_scan PLUGIN     prints "load-bind-ms scan-ms close-ms networks", one line
#include "Core/DriverPlugin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <optional>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_plugin_scan PLUGIN\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    std::optional<DriverPlugin> plugin(std::in_place, QFile::decodeName(argv[1]));
    if (!plugin->isLoaded()) {
        std::fprintf(stderr, "bench_plugin_scan: %s\n", plugin->loadError().toLocal8Bit().constData());
        return 1;
    }
    const qint64 loaded = clock.nsecsElapsed();
    const DriverPlugin::Answer scanned = plugin->scan();
    const qint64 scannedAt = clock.nsecsElapsed();
    if (!scanned.text) {
        std::fprintf(stderr, "bench_plugin_scan: no list: %s\n",
                     plugin->lastError().toLocal8Bit().constData());
        return 1;
    }
    const qsizetype networks = QJsonDocument::fromJson(scanned.text).array().size();
    const qint64 parsedAt = clock.nsecsElapsed();
    plugin.reset();
    const qint64 closedAt = clock.nsecsElapsed();
    std::printf("%.2f %.2f %.2f %lld\n", double(loaded) / 1e6, double(scannedAt - loaded) / 1e6,
                double(closedAt - parsedAt) / 1e6, static_cast<long long>(networks));
    return 0;
}
