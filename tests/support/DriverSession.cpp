// One driver command through the loader, for testing a plugin against a stand-in back end:
//
//   zorvi_driver_session PLUGIN scan          the records of a scan as JSON, as the plugin gave them
//   zorvi_driver_session PLUGIN current       the joined network's record as JSON, or null
//   zorvi_driver_session PLUGIN disconnect    true when joined to none afterwards, else false
//   zorvi_driver_session PLUGIN join BSSID [PASSPHRASE] [--cancel-after MS]
//                                             the join's result code
//   zorvi_driver_session PLUGIN join-record JSON [PASSPHRASE]
//                                             the same for a record given whole, as a caller
//                                             may make one that no scan gave
//
// The command runs on a thread of its own and the cancel comes from the main thread's event
// loop, as Zorvi runs a join on its worker and cancels it from the window.
#include "Core/WirelessDriver.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

enum class ExitStatus : int
{
    Done = 0,
    Refused = 1,
    Usage = 2,
    CannotTell = 3
};

struct Answer
{
    ExitStatus status = ExitStatus::Usage;
    QByteArray text;
};

std::optional<ScanRecord> scanned(WirelessDriver &driver, const QString &bssid)
{
    for (const ScanRecord &record : driver.scan().value_or(QList<ScanRecord>())) {
        if (record.mac() == bssid.toUpper())
            return record;
    }
    return std::nullopt;
}

Answer run(WirelessDriver &driver, const QStringList &command)
{
    const QString name = command.value(0);
    if (name == u"scan" && command.size() == 1) {
        const std::optional<QList<ScanRecord>> list = driver.scan();
        if (!list)
            return {ExitStatus::CannotTell, {}};
        QJsonArray records;
        for (const ScanRecord &record : *list)
            records.append(record.dictionary);
        return {ExitStatus::Done, QJsonDocument(records).toJson(QJsonDocument::Compact)};
    }
    if (name == u"current" && command.size() == 1) {
        const std::optional<WirelessDriver::CurrentNetwork> current = driver.currentNetwork();
        if (!current)
            return {ExitStatus::CannotTell, {}};
        return {ExitStatus::Done,
                current->network ? QJsonDocument(current->network->dictionary).toJson(QJsonDocument::Compact)
                                 : QByteArray("null")};
    }
    if (name == u"disconnect" && command.size() == 1) {
        const bool disconnected = driver.disconnect();
        return {disconnected ? ExitStatus::Done : ExitStatus::Refused, disconnected ? "true" : "false"};
    }
    if ((name == u"join" || name == u"join-record") && (command.size() == 2 || command.size() == 3)) {
        const std::optional<ScanRecord> network =
            name == u"join"
                ? scanned(driver, command[1])
                : ScanRecord::fromDictionary(QJsonDocument::fromJson(command[1].toUtf8()).object());
        const std::optional<QString> passphrase =
            command.size() == 3 ? std::optional<QString>(command[2]) : std::nullopt;
        const JoinResult result = network ? driver.associate(*network, passphrase) : JoinResult::NotInScan;
        return {ExitStatus::Done, QByteArray::number(static_cast<int>(result))};
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    std::optional<std::chrono::milliseconds> cancelAfter;
    if (const qsizetype option = arguments.indexOf(QStringLiteral("--cancel-after"));
        option >= 0 && option + 1 < arguments.size()) {
        cancelAfter = std::chrono::milliseconds(arguments[option + 1].toInt());
        arguments.remove(option, 2);
    }
    if (arguments.size() < 2) {
        std::fputs("usage: zorvi_driver_session PLUGIN scan | current | disconnect | "
                   "join BSSID [PASSPHRASE] [--cancel-after MS]\n",
                   stderr);
        return static_cast<int>(ExitStatus::Usage);
    }
    WirelessDriver driver({arguments[0], QStringLiteral(ZORVI_DRIVER_HOST)});
    if (!driver.isLoaded())
        return static_cast<int>(ExitStatus::Usage);

    Answer answer;
    QThread *worker = QThread::create([&] { answer = run(driver, arguments.mid(1)); });
    QObject::connect(worker, &QThread::finished, &application, &QCoreApplication::quit);
    if (cancelAfter)
        QTimer::singleShot(*cancelAfter, &application, [&driver] { driver.cancelAssociate(); });
    worker->start();
    application.exec();
    worker->wait();
    delete worker;

    if (answer.status == ExitStatus::Usage)
        std::fputs("zorvi_driver_session: unknown command\n", stderr);
    else if (!answer.text.isEmpty())
        std::printf("%s\n", answer.text.constData());
    return static_cast<int>(answer.status);
}
