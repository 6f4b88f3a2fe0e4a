// A driver plugin with the five entry points and none of the extensions, as older plugins are.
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
__attribute__((visibility("default"))) int Apple80211Scan(Apple80211Ref, const char **list, const char *)
{
    *list = "[]";
    return 0;
}
__attribute__((visibility("default"))) int Apple80211Associate(Apple80211Ref, const char *, const char *)
{
    return 0;
}
__attribute__((visibility("default"))) int Apple80211Close(Apple80211Ref)
{
    return 0;
}
}
