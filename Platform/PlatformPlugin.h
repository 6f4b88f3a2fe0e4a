#pragma once

#include <QString>
#include <QStringList>

// A library of ours that holds a service the window's first paint does not need (the keychain,
// the sounds), with the libraries it links: loaded on first use, so that start-up does not pay
// for them. A loaded plugin stays for the life of the process: what it made (a sound's thread,
// a bus connection) may run its code until the very end.
class PlatformPlugin
{
public:
    // The entry point `symbol` of libzorvi-<name>.so from the first directory that holds it;
    // null, and one line naming the plugin and the reason in `error`, when it cannot be had.
    static void *entryPoint(const QStringList &directories, const QString &name, const char *symbol,
                            QString &error);
};
