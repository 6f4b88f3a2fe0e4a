/*
 * Forwards each sound to a player that a plugin's factory function makes on the first call to
 * play(); later calls reuse that player, or its absence.
 */
#include "Platform/PluginSoundPlayer.h"

#include "Platform/PlatformPlugin.h"
#include "Platform/PlatformPluginEntryPoints.h"
#include "Platform/SystemLog.h"

PluginSoundPlayer::PluginSoundPlayer(QStringList pluginDirectories)
    : m_pluginDirectories(std::move(pluginDirectories))
{
}

PluginSoundPlayer::~PluginSoundPlayer() = default;

bool PluginSoundPlayer::play(const QString &filePath)
{
    // Threads that arrive during the first load wait here, so m_player is settled before it is
    // read below.
    std::call_once(m_load, [this] {
        QString error;
        const auto create = reinterpret_cast<decltype(&zorviCreateSoundPlayer)>(PlatformPlugin::entryPoint(
            m_pluginDirectories, QStringLiteral("sound"), "zorviCreateSoundPlayer", error));
        if (create)
            m_player.reset(create());
        else
            SystemLog::write(error + QStringLiteral(" Zorvi plays no sounds."));
    });
    return m_player && m_player->play(filePath);
}
