#pragma once

// The entry points of a test plugin that keeps nothing in its handle: opening gives a null
// handle, and binding and closing have nothing to do. Included by one source file a plugin.
#include "Drivers/Apple80211.h"

extern "C" {
__attribute__((visibility("default"))) int Apple80211Open(Apple80211Ref *handle)
{
    *handle = nullptr;
    return 0;
}
__attribute__((visibility("default"))) int Apple80211BindToInterface(Apple80211Ref, const char *)
{
    return 0;
}
__attribute__((visibility("default"))) int Apple80211Close(Apple80211Ref)
{
    return 0;
}
}
