// A driver plugin that lacks its scan entry point, for the loader's failure path.
#include "support/NullHandleEntryPoints.h"

extern "C" {
__attribute__((visibility("default"))) int Apple80211Associate(Apple80211Ref, const char *, const char *)
{
    return 0;
}
}
