#include "Platform/CanberraSoundPlayer.h"

#include <QFile>

#include <alsa/asoundlib.h>
#include <canberra.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {
// ALSA reports a machine without a sound card on standard error; for Zorvi that is silence.
void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

// The sound library loads its backends (libcanberra-alsa.so and the like) as modules and unloads
// them when its context goes. A backend's player thread still runs a few of the module's
// instructions after it tells the context it is done, so the modules stay mapped for good.
int keepBackendLoaded(dl_phdr_info *info, size_t, void *)
{
    const char *slash = std::strrchr(info->dlpi_name, '/');
    if (slash && std::strncmp(slash + 1, "libcanberra-", std::strlen("libcanberra-")) == 0)
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
} // namespace

CanberraSoundPlayer::CanberraSoundPlayer()
{
    snd_lib_error_set_handler(ignoreAlsaError);
    if (ca_context_create(&m_context) != CA_SUCCESS)
        m_context = nullptr;
    else
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Zorvi", CA_PROP_APPLICATION_ID, "zorvi",
                                nullptr);
}

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    if (!m_context)
        return;
    dl_iterate_phdr(keepBackendLoaded, nullptr);
    // Stops a sound still playing and waits for its thread.
    ca_context_destroy(m_context);
}

bool CanberraSoundPlayer::play(const QString &filePath)
{
    return m_context &&
           ca_context_play(m_context, 0, CA_PROP_MEDIA_FILENAME, QFile::encodeName(filePath).constData(),
                           CA_PROP_EVENT_DESCRIPTION, "Joined a network", nullptr) == CA_SUCCESS;
}
