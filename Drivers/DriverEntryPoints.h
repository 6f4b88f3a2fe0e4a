#pragma once

// The five entry points of a driver plugin, over the plugin's radio. The one source file of a
// plugin that includes this names its radio first (using DriverRadio = ...;): a class with
// scan(), the JSON text of the list or none, associate(network, pass phrase or null), the result
// code, and, when the interface name matters to it, bind(name).
#include "Drivers/Apple80211.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct Apple80211
{
    DriverRadio radio;
    std::optional<QByteArray> lastList;
};

namespace {

template <typename Radio> void bindRadio(Radio &radio, const char *interfaceName)
{
    if constexpr (requires { radio.bind(QString()); })
        radio.bind(QString::fromUtf8(interfaceName));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int Apple80211Open(Apple80211Ref *handle)
{
    *handle = new Apple80211;
    return 0;
}

__attribute__((visibility("default"))) int Apple80211BindToInterface(Apple80211Ref handle,
                                                                     const char *interfaceName)
{
    bindRadio(handle->radio, interfaceName);
    return 0;
}

__attribute__((visibility("default"))) int Apple80211Scan(Apple80211Ref handle, const char **list,
                                                          const char *)
{
    handle->lastList = handle->radio.scan();
    *list = handle->lastList ? handle->lastList->constData() : nullptr;
    return handle->lastList ? 0 : -1;
}

__attribute__((visibility("default"))) int Apple80211Associate(Apple80211Ref handle, const char *network,
                                                               const char *passphrase)
{
    handle->lastList.reset();
    return handle->radio.associate(QByteArray(network), passphrase);
}

__attribute__((visibility("default"))) int Apple80211Close(Apple80211Ref handle)
{
    delete handle;
    return 0;
}
}
