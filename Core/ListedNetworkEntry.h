#pragma once

#include <QString>

// A row of ignore_list, or of known_list as the list screens show it.
struct ListedNetworkEntry
{
    QString ssid;
    QString mac;
    QString security;
};
