#pragma once

#include <QString>

// Plays short event sounds from files.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // False when the sound could not be played; nobody is told.
    virtual bool play(const QString &filePath) = 0;
};
