/*
 * Loads a wireless driver library, finds its functions by name and forwards each call through the
 * pointers it found. The constructor insists on five functions and records a load error when one
 * is absent; the others may stay null, which the can...() queries or the methods themselves check.
 * The handle opened there goes into each later call and is closed before the library is unloaded.
 * A join and its cancel may run on two threads and meet only through two atomic flags.
 */
#include "Core/DriverPlugin.h"

#include <QFile>

#include <dlfcn.h>

namespace {

template <typename Function> bool lookUp(void *library, const char *name, Function &function)
{
    // Only the name is matched: the cast trusts that the plugin's function has the signature
    // declared in the header.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

DriverPlugin::DriverPlugin(const QString &libraryPath)
{
    // An empty path would name the program itself.
    m_library = libraryPath.isEmpty()
                    ? nullptr
                    : dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        // dlerror() is read only when dlopen was really called; for an empty path it would say
        // nothing about this load.
        m_loadError = QStringLiteral("Cannot load the wireless driver %1: %2")
                          .arg(libraryPath, libraryPath.isEmpty() ? QStringLiteral("no driver was chosen")
                                                                  : QString::fromLocal8Bit(dlerror()));
        return;
    }
    // The chain stops at the first absent name, so a library lacking both Apple80211Close and
    // Apple80211Scan is reported for Apple80211Close alone.
    const char *missing = !lookUp(m_library, "Apple80211Open", m_open) ? "Apple80211Open"
                          : !lookUp(m_library, "Apple80211BindToInterface", m_bindToInterface)
                              ? "Apple80211BindToInterface"
                          : !lookUp(m_library, "Apple80211Associate", m_associate) ? "Apple80211Associate"
                          : !lookUp(m_library, "Apple80211Close", m_close)         ? "Apple80211Close"
                          : !lookUp(m_library, "Apple80211Scan", m_scan)           ? "Apple80211Scan"
                                                                                   : nullptr;
    if (missing) {
        m_loadError =
            QStringLiteral("The wireless driver %1 has no %2").arg(libraryPath, QLatin1String(missing));
        dlclose(m_library);
        // Pointers found so far now lead into an unloaded library; the null makes isLoaded() false
        // and keeps the destructor from using them.
        m_library = nullptr;
        return;
    }
    // Results are ignored because these are optional: an absent one leaves its pointer null.
    lookUp(m_library, "ZorviCancelAssociate", m_cancelAssociate);
    lookUp(m_library, "ZorviCopyCurrentNetwork", m_copyCurrentNetwork);
    lookUp(m_library, "ZorviDisconnect", m_disconnect);
    lookUp(m_library, "ZorviCopyLastError", m_copyLastError);
    lookUp(m_library, "ZorviGetPassphraseUse", m_getPassphraseUse);
    m_open(&m_handle);
    m_bindToInterface(m_handle, "en0");
}

DriverPlugin::~DriverPlugin()
{
    if (!m_library)
        return;
    // The plugin's code must still be mapped while it closes its handle, so this precedes dlclose.
    m_close(m_handle);
    dlclose(m_library);
}

DriverPlugin::Answer DriverPlugin::scan()
{
    Answer answer;
    answer.status = m_scan(m_handle, &answer.text, "{}");
    return answer;
}

int DriverPlugin::associate(const char *network, const char *passphrase)
{
    // Raised before the request is read, while cancelAssociate() writes the request before reading
    // this flag. With the opposite order on either side, both threads could miss each other.
    m_associating = true;
    // Nothing clears the request, so each later join also ends here without reaching the plugin.
    if (m_cancelRequested) {
        m_associating = false;
        return static_cast<int>(JoinResult::Failed);
    }
    const int result = m_associate(m_handle, network, passphrase);
    m_associating = false;
    return result;
}

void DriverPlugin::cancelAssociate()
{
    // Either the join sees the request before it starts, or the plugin is told while it runs.
    // The handle is only read here; it is written before any join and freed after the last.
    m_cancelRequested = true;
    if (m_cancelAssociate && m_associating)
        m_cancelAssociate(m_handle);
}

DriverPlugin::Answer DriverPlugin::currentNetwork()
{
    Answer answer;
    // Call only when canTellCurrentNetwork() holds; the pointer is null otherwise.
    answer.status = m_copyCurrentNetwork(m_handle, &answer.text);
    return answer;
}

int DriverPlugin::disconnect()
{
    return m_disconnect(m_handle);
}

QString DriverPlugin::lastError()
{
    const char *text = nullptr;
    if (!m_copyLastError || m_copyLastError(m_handle, &text) != 0 || !text)
        return {};
    // One line, however the plugin wrote it.
    return QString::fromUtf8(text).simplified();
}

PassphraseUse DriverPlugin::passphraseUse()
{
    // Preset so that a plugin which reports success without writing a value still counts as Tried.
    int use = static_cast<int>(PassphraseUse::Tried);
    // Only NotTried holds anything back; any other number is taken as the usual join.
    if (!m_getPassphraseUse || m_getPassphraseUse(m_handle, &use) != 0 ||
        use != static_cast<int>(PassphraseUse::NotTried))
        return PassphraseUse::Tried;
    return PassphraseUse::NotTried;
}
