#pragma once

#include "Platform/SoundPlayer.h"

#include <QFileInfo>
#include <QStringList>

// Notes the file name of every sound it is asked to play.
class RecordingSoundPlayer : public SoundPlayer
{
public:
    bool play(const QString &filePath) override
    {
        played << QFileInfo(filePath).fileName();
        return true;
    }
    QStringList played;
};
