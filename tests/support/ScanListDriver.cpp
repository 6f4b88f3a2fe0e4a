// A driver plugin whose scan list is the file that ZORVI_SCAN_LIST names, byte for byte, and
// whose joins answer at once: with the network's own "JOIN" code where it has one, else joined.
#include "Drivers/Apple80211.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

class ScanListRadio
{
public:
    std::optional<QByteArray> scan()
    {
        QFile file(qEnvironmentVariable("ZORVI_SCAN_LIST"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    JoinResult associate(const QByteArray &network, const char *)
    {
        return JoinResult(QJsonDocument::fromJson(network).object().value(QLatin1String("JOIN")).toInt());
    }
};

using DriverRadio = ScanListRadio;
#include "Drivers/DriverEntryPoints.h"
