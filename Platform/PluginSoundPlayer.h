#pragma once

#include "Platform/SoundPlayer.h"

#include <QStringList>

#include <memory>
#include <mutex>

// The sound player of libzorvi-sound.so, loaded for the first sound so that start-up does not
// load the sound libraries. When the plugin cannot be had, the log says why, once, and no sound
// plays.
class PluginSoundPlayer : public SoundPlayer
{
public:
    explicit PluginSoundPlayer(QStringList pluginDirectories);
    ~PluginSoundPlayer() override;

    bool play(const QString &filePath) override;

private:
    QStringList m_pluginDirectories;
    std::once_flag m_load;
    std::unique_ptr<SoundPlayer> m_player;
};
