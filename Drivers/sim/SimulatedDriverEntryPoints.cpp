// The driver contract on top of the simulated radio.
#include "Drivers/Apple80211.h"

#include "SimulatedRadio.h"

#include <QByteArray>

#include <optional>

struct Apple80211
{
    SimulatedRadio radio;
    std::optional<QByteArray> lastList;
};

extern "C" {

__attribute__((visibility("default"))) int Apple80211Open(Apple80211Ref *handle)
{
    *handle = new Apple80211;
    return 0;
}

__attribute__((visibility("default"))) int Apple80211BindToInterface(Apple80211Ref, const char *)
{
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
