#pragma once

#include <QString>

// Asks one wireless service on the system bus whether it drives a Wi-Fi device here. Each probe
// blocks for at most a couple of seconds of bus time-outs, and is meant for a thread of its own.
class DriverProbe
{
public:
    struct Answer
    {
        // Whether the service answered with a device that its plugin can use.
        bool usable = false;
        // What it answered, as one line: "NetworkManager manages wlan0", "iwd is not running"...
        QString line;
        // Why it gave no answer at all, when it gave none.
        enum class Absence
        {
            None,
            NoBus,
            Stopped,
            NotInstalled
        } absence = Absence::None;
    };

    static Answer networkManager();
    static Answer iwd();
    static Answer wpaSupplicant();
};
