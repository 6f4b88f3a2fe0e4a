#pragma once

// The entry points of a driver plugin, over the plugin's radio. The one source file of a plugin
// that includes this names its radio first (using DriverRadio = ...;): a class with scan(), the
// JSON text of the list or none, associate(network, pass phrase or null), a JoinResult, and,
// when the interface name matters to it, bind(name).
//
// The extensions come from these members, each optional: cancel(), which another thread calls
// while associate() runs, so it must be safe then and return at once; currentNetwork(), the
// JSON text of the joined network's record or none; disconnect(), 0 when joined to none
// afterwards; lastError(), the line that says why the last scan gave no list, or none;
// passphraseUse(), what the last join did with its pass phrase. C++ cannot leave a symbol out by
// a type's members, so all five are exported; a radio without the member answers "cannot":
// cancelling does nothing and returns non-zero, the current network and the last error are NULL
// with a non-zero return, disconnecting and the pass phrase's use return non-zero.
#include "Drivers/Apple80211.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct Apple80211
{
    DriverRadio radio;
    std::optional<QByteArray> lastList;
    std::optional<QByteArray> lastNetwork;
    std::optional<QByteArray> lastError;
};

namespace {

constexpr int cannot = static_cast<int>(JoinResult::Failed);

template <typename Radio> void bindRadio(Radio &radio, const char *interfaceName)
{
    if constexpr (requires { radio.bind(QString()); })
        radio.bind(QString::fromUtf8(interfaceName));
}

template <typename Radio> int cancelRadio(Radio &radio)
{
    if constexpr (requires { radio.cancel(); }) {
        radio.cancel();
        return 0;
    }
    return cannot;
}

template <typename Radio> int copyCurrentNetwork(Radio &radio, std::optional<QByteArray> &text)
{
    if constexpr (requires { radio.currentNetwork(); }) {
        text = radio.currentNetwork();
        return 0;
    }
    text.reset();
    return cannot;
}

template <typename Radio> int copyLastError(const Radio &radio, std::optional<QByteArray> &text)
{
    if constexpr (requires { radio.lastError(); }) {
        const std::optional<QString> error = radio.lastError();
        text = error ? std::optional<QByteArray>(error->toUtf8()) : std::nullopt;
        return 0;
    }
    text.reset();
    return cannot;
}

template <typename Radio> int copyPassphraseUse(const Radio &radio, int *use)
{
    if constexpr (requires { radio.passphraseUse(); }) {
        *use = static_cast<int>(radio.passphraseUse());
        return 0;
    }
    return cannot;
}

template <typename Radio> int disconnectRadio(Radio &radio)
{
    if constexpr (requires { radio.disconnect(); })
        return radio.disconnect();
    return cannot;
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
    return handle->lastList ? 0 : cannot;
}

__attribute__((visibility("default"))) int Apple80211Associate(Apple80211Ref handle, const char *network,
                                                               const char *passphrase)
{
    handle->lastList.reset();
    return static_cast<int>(handle->radio.associate(QByteArray(network), passphrase));
}

__attribute__((visibility("default"))) int Apple80211Close(Apple80211Ref handle)
{
    delete handle;
    return 0;
}

// Touches the radio alone: the join running meanwhile owns the rest of the handle.
__attribute__((visibility("default"))) int ZorviCancelAssociate(Apple80211Ref handle)
{
    return cancelRadio(handle->radio);
}

__attribute__((visibility("default"))) int ZorviCopyCurrentNetwork(Apple80211Ref handle, const char **network)
{
    const int status = copyCurrentNetwork(handle->radio, handle->lastNetwork);
    *network = handle->lastNetwork ? handle->lastNetwork->constData() : nullptr;
    return status;
}

__attribute__((visibility("default"))) int ZorviDisconnect(Apple80211Ref handle)
{
    return disconnectRadio(handle->radio);
}

__attribute__((visibility("default"))) int ZorviCopyLastError(Apple80211Ref handle, const char **text)
{
    const int status = copyLastError(handle->radio, handle->lastError);
    *text = handle->lastError ? handle->lastError->constData() : nullptr;
    return status;
}

__attribute__((visibility("default"))) int ZorviGetPassphraseUse(Apple80211Ref handle, int *use)
{
    return copyPassphraseUse(handle->radio, use);
}
}
