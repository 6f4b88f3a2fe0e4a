#include "Platform/CanberraSoundPlayer.h"

#include <QFile>

#include <alsa/asoundlib.h>
#include <canberra.h>

namespace {
// ALSA reports a machine without a sound card on standard error; for Zorvi that is silence.
void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}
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

// The context is never destroyed: destroying it unloads the library's sound backend while the
// detached thread that plays the last sound may still run in it. It lives until the process ends.
CanberraSoundPlayer::~CanberraSoundPlayer() = default;

bool CanberraSoundPlayer::play(const QString &filePath)
{
    return m_context &&
           ca_context_play(m_context, 0, CA_PROP_MEDIA_FILENAME, QFile::encodeName(filePath).constData(),
                           CA_PROP_EVENT_DESCRIPTION, "Joined a network", nullptr) == CA_SUCCESS;
}
