#pragma once

#include "Drivers/Apple80211.h"

#include <QString>

#include <atomic>

// A driver plugin loaded into this process: loaded, opened and bound to "en0" when made; closed
// and unloaded when it goes away. Only the driver host loads plugins, so that a plugin that
// crashes or hangs takes down the host and not Zorvi. Used by one thread at a time, except for
// cancelAssociate, which another thread may call while a join runs.
class DriverPlugin
{
public:
    explicit DriverPlugin(const QString &libraryPath);
    ~DriverPlugin();
    DriverPlugin(const DriverPlugin &) = delete;
    DriverPlugin &operator=(const DriverPlugin &) = delete;

    bool isLoaded() const { return m_library != nullptr; }
    // Why the plugin could not be loaded, as one line; empty when it was.
    const QString &loadError() const { return m_loadError; }

    bool canCancel() const { return m_cancelAssociate != nullptr; }
    bool canTellCurrentNetwork() const { return m_copyCurrentNetwork != nullptr; }
    bool canDisconnect() const { return m_disconnect != nullptr; }

    // What a call answers: its status and the text it gave, which belongs to the plugin until
    // the next call; null when it gave none.
    struct Answer
    {
        int status = 0;
        const char *text = nullptr;
    };

    Answer scan();
    // The network is the JSON text a scan gave; no pass phrase (null) for an open network.
    int associate(const char *network, const char *passphrase);
    // Stops the join under way, or the next one to start: a cancelled plugin joins nothing more.
    void cancelAssociate();
    Answer currentNetwork();
    int disconnect();
    // The plugin's line on why its last scan gave no list; empty when it has none to give.
    QString lastError();
    // What the last join did with its pass phrase; Tried when the plugin cannot tell.
    PassphraseUse passphraseUse();

private:
    void *m_library = nullptr;
    QString m_loadError;
    Apple80211Ref m_handle = nullptr;
    decltype(&Apple80211Open) m_open = nullptr;
    decltype(&Apple80211BindToInterface) m_bindToInterface = nullptr;
    decltype(&Apple80211Associate) m_associate = nullptr;
    decltype(&Apple80211Close) m_close = nullptr;
    decltype(&Apple80211Scan) m_scan = nullptr;
    decltype(&ZorviCancelAssociate) m_cancelAssociate = nullptr;
    decltype(&ZorviCopyCurrentNetwork) m_copyCurrentNetwork = nullptr;
    decltype(&ZorviDisconnect) m_disconnect = nullptr;
    decltype(&ZorviCopyLastError) m_copyLastError = nullptr;
    decltype(&ZorviGetPassphraseUse) m_getPassphraseUse = nullptr;
    std::atomic<bool> m_associating = false;
    // A cancel that comes just before a join starts still stops it.
    std::atomic<bool> m_cancelRequested = false;
};
