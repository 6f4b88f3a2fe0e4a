#include "Core/WirelessDriver.h"

#include "Platform/SystemLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <dlfcn.h>

namespace {

template <typename Function> bool lookUp(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<QJsonDocument> parsed(const char *text)
{
    if (!text)
        return std::nullopt;
    return QJsonDocument::fromJson(QByteArray::fromRawData(text, qstrlen(text)));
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
    lookUp(m_library, "ZorviCancelAssociate", m_cancelAssociate);
    lookUp(m_library, "ZorviCopyCurrentNetwork", m_copyCurrentNetwork);
    lookUp(m_library, "ZorviDisconnect", m_disconnect);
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

std::optional<QList<ScanRecord>> WirelessDriver::scan()
{
    if (!m_library)
        return std::nullopt;
    const char *list = nullptr;
    m_scan(m_handle, &list, "{}");
    const std::optional<QJsonDocument> document = parsed(list);
    if (!document)
        return std::nullopt;
    if (!document->isArray()) {
        SystemLog::write(
            QStringLiteral("The wireless driver %1 gave a list that is not a JSON array").arg(m_libraryPath));
        return std::nullopt;
    }
    const QJsonArray array = document->array();
    QList<ScanRecord> records;
    records.reserve(array.size());
    for (const QJsonValue &value : array)
        records.append(ScanRecord::fromDictionary(value.toObject()));
    return records;
}

JoinResult WirelessDriver::associate(const ScanRecord &network, const std::optional<QString> &passphrase)
{
    if (!m_library)
        return JoinResult::Failed;
    const QByteArray dictionary = QJsonDocument(network.dictionary).toJson(QJsonDocument::Compact);
    const QByteArray passphraseBytes = passphrase ? passphrase->toUtf8() : QByteArray();
    m_associating = true;
    if (m_cancelRequested) {
        m_associating = false;
        return JoinResult::Failed;
    }
    const int result =
        m_associate(m_handle, dictionary.constData(), passphrase ? passphraseBytes.constData() : nullptr);
    m_associating = false;
    return JoinResult(result);
}

void WirelessDriver::cancelAssociate()
{
    // Either the join sees the request before it starts, or the plugin is told while it runs.
    // The handle is only read here; it is written before any join and freed after the last.
    m_cancelRequested = true;
    if (m_cancelAssociate && m_associating)
        m_cancelAssociate(m_handle);
}

std::optional<WirelessDriver::CurrentNetwork> WirelessDriver::currentNetwork()
{
    if (!m_copyCurrentNetwork)
        return std::nullopt;
    const char *network = nullptr;
    // A plugin built without a way to tell says so by its answer.
    if (m_copyCurrentNetwork(m_handle, &network) != 0)
        return std::nullopt;
    const std::optional<QJsonDocument> document = parsed(network);
    if (!document || !document->isObject())
        return CurrentNetwork{};
    return CurrentNetwork{ScanRecord::fromDictionary(document->object())};
}

bool WirelessDriver::disconnect()
{
    return m_disconnect && m_disconnect(m_handle) == 0;
}
