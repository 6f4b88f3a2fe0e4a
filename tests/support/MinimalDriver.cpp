// A driver plugin with the five entry points and none of the extensions, as older plugins are.
#include "support/NullHandleEntryPoints.h"

extern "C" {
__attribute__((visibility("default"))) int Apple80211Scan(Apple80211Ref, const char **list, const char *)
{
    *list = "[]";
    return 0;
}
__attribute__((visibility("default"))) int Apple80211Associate(Apple80211Ref, const char *, const char *)
{
    return 0;
}
}
