#pragma once

#include "Platform/SoundPlayer.h"

struct ca_context;

// Event sounds through libcanberra, which plays to the desktop's sound server or ALSA.
class CanberraSoundPlayer : public SoundPlayer
{
public:
    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer &) = delete;
    CanberraSoundPlayer &operator=(const CanberraSoundPlayer &) = delete;

    bool play(const QString &filePath) override;

private:
    ca_context *m_context = nullptr;
};
