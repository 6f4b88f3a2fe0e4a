#include "Core/WirelessDriver.h"

#include "Platform/SystemLog.h"

#include <QFile>
#include <QJsonDocument>

#include <dlfcn.h>

namespace {

template <typename Function> bool lookUp(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

WirelessDriver::WirelessDriver(const QString &libraryPath) : m_libraryPath(libraryPath)
{
    // An empty path would name the program itself.
    m_library = libraryPath.isEmpty()
                    ? nullptr
                    : dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        SystemLog::write(QStringLiteral("Cannot load the wireless driver %1: %2")
                             .arg(libraryPath, libraryPath.isEmpty() ? QStringLiteral("no driver was chosen")
                                                                     : QString::fromLocal8Bit(dlerror())));
        return;
    }
    const char *missing = !lookUp(m_library, "Apple80211Open", m_open) ? "Apple80211Open"
                          : !lookUp(m_library, "Apple80211BindToInterface", m_bindToInterface)
                              ? "Apple80211BindToInterface"
                          : !lookUp(m_library, "Apple80211Associate", m_associate) ? "Apple80211Associate"
                          : !lookUp(m_library, "Apple80211Close", m_close)         ? "Apple80211Close"
                          : !lookUp(m_library, "Apple80211Scan", m_scan)           ? "Apple80211Scan"
                                                                                   : nullptr;
    if (missing) {
        SystemLog::write(
            QStringLiteral("The wireless driver %1 has no %2").arg(libraryPath, QLatin1String(missing)));
        dlclose(m_library);
        m_library = nullptr;
        return;
    }
    m_open(&m_handle);
    m_bindToInterface(m_handle, "en0");
}

WirelessDriver::~WirelessDriver()
{
    if (!m_library)
        return;
    m_close(m_handle);
    dlclose(m_library);
}

std::optional<QJsonArray> WirelessDriver::scan()
{
    if (!m_library)
        return std::nullopt;
    const char *list = nullptr;
    m_scan(m_handle, &list, "{}");
    if (!list)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(list, qstrlen(list)), &error);
    if (!document.isArray()) {
        SystemLog::write(
            QStringLiteral("The wireless driver %1 gave a list that is not a JSON array").arg(m_libraryPath));
        return std::nullopt;
    }
    return document.array();
}

int WirelessDriver::associate(const QJsonObject &network, const std::optional<QString> &passphrase)
{
    if (!m_library)
        return notLoaded;
    const QByteArray dictionary = QJsonDocument(network).toJson(QJsonDocument::Compact);
    const QByteArray passphraseBytes = passphrase ? passphrase->toUtf8() : QByteArray();
    ++s_associating;
    const int result =
        m_associate(m_handle, dictionary.constData(), passphrase ? passphraseBytes.constData() : nullptr);
    --s_associating;
    return result;
}
