#pragma once

#include <QIcon>
#include <QString>

// Our pictures: PNG files in the resources under :/images/, each beside one twice as large
// (name@2x.png) for dense screens. Read as PNG they need none of Qt's image plugins, which Qt
// otherwise loads, every one, to ask whether it reads a file whose format it is not told: a
// good part of the first frame's time.
class ResourcePicture
{
public:
    // The picture of that file name, as QIcon(":/images/" + file) makes it: its large copy too
    // where the screen is dense. Empty, and said in the log, when it cannot be read.
    static QIcon icon(const QString &file);
};
