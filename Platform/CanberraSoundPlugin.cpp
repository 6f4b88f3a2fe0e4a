#include "Platform/CanberraSoundPlayer.h"
#include "Platform/PlatformPluginEntryPoints.h"

SoundPlayer *zorviCreateSoundPlayer()
{
    return new CanberraSoundPlayer;
}
