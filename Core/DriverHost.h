#pragma once

#include "Core/DriverPlugin.h"

#include <QByteArray>
#include <QJsonObject>

#include <condition_variable>
#include <deque>
#include <mutex>

// The far end of a wireless driver: `zorvi-driver-host --driver-host PLUGIN` loads the plugin in a process of
// its own and serves the calls Zorvi sends on standard input, one request a line, so that a
// plugin that crashes, exits or hangs costs that process and not Zorvi. Requests are read on a
// thread of their own, so a cancel reaches a join while it runs; the end of input cancels too,
// then closes the plugin and ends the process.
class DriverHost
{
public:
    static constexpr const char *option = "--driver-host";
    // What the process may allocate, against a plugin that allocates without end.
    static constexpr qint64 dataLimit = qint64(1) << 30;

    static bool isAsked(int argc, char *argv[]);
    // Serves the plugin argv[2]; the process's exit status.
    static int run(int argc, char *argv[]);

private:
    DriverHost(int channel, const QString &libraryPath);
    int serve();
    void readRequests();
    void answer(const QJsonObject &request);
    void write(QJsonObject header, const char *text = nullptr);

    int m_channel;
    DriverPlugin m_plugin;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<QJsonObject> m_requests;
    bool m_inputEnded = false;
    bool m_channelBroken = false;
    bool m_served = false;
};
