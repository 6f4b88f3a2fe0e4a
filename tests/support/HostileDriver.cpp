// A driver plugin that misbehaves as ZORVI_HOSTILE_FAULT says, for what Zorvi does about its
// drivers; without it, it is a plain driver of one open network.
//
//   crash-in-scan, crash-in-associate   a segmentation fault
//   exit-in-scan                        exit(3)
//   hang-in-scan                        never returns
//   runaway-in-scan                     allocates until it can no more
//   huge-list                           a list of 100 MB
//   not-json                            a list that is not JSON
//   wrong-types, no-bssid               networks of which one alone has a text BSSID
#include "support/NullHandleEntryPoints.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

#define FINE R"({"BSSID": "aa:bb:cc:00:00:01", "SSID_STR": "Fine"})"

bool faultIs(const char *fault)
{
    const char *chosen = std::getenv("ZORVI_HOSTILE_FAULT");
    return chosen && std::strcmp(chosen, fault) == 0;
}

void crash()
{
    // A crash as the kernel deals it, even where a sanitizer would catch the signal and exit.
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
}

// One network, after 100 MB of blanks.
const char *hugeList()
{
    static std::string list;
    const std::string_view last = FINE "]";
    list.assign(100'000'000, ' ');
    list.front() = '[';
    std::copy(last.begin(), last.end(), list.end() - std::ptrdiff_t(last.size()));
    return list.c_str();
}

// Untouched memory, so that only the limit stops it, and soon.
[[noreturn]] void allocateForEver()
{
    std::list<std::unique_ptr<char[]>> hoard;
    for (;;)
        hoard.emplace_back(new char[64 << 20]);
}

} // namespace

extern "C" {
__attribute__((visibility("default"))) int Apple80211Scan(Apple80211Ref, const char **list, const char *)
{
    if (faultIs("crash-in-scan"))
        crash();
    if (faultIs("exit-in-scan"))
        std::exit(3);
    while (faultIs("hang-in-scan"))
        pause();
    if (faultIs("runaway-in-scan"))
        allocateForEver();
    *list = faultIs("huge-list")     ? hugeList()
            : faultIs("not-json")    ? "[{"
            : faultIs("wrong-types") ? R"([3, "text", {"BSSID": 5, "SSID_STR": 7}, )" FINE "]"
            : faultIs("no-bssid") ? R"([{"SSID_STR": "Nameless"}, {"BSSID": "", "SSID_STR": "Empty"}, )" FINE
                                    "]"
                                  : "[" FINE "]";
    return 0;
}
__attribute__((visibility("default"))) int Apple80211Associate(Apple80211Ref, const char *, const char *)
{
    if (faultIs("crash-in-associate"))
        crash();
    return 0;
}
}
