#pragma once

#include <QString>

// Where the application keeps its files: the user's XDG data directory, or the one given
// on the command line.
class DocumentsDirectory
{
public:
    // Creates the directory (readable by its owner only) when it does not exist yet;
    // a directory that cannot be created shows up later as a file that cannot be made in it.
    static QString resolve(const QString &overridePath = {});
};
