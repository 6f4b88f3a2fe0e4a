/*
 * Drives a wireless driver library through a separate host process: requests go out as lines of
 * JSON, and answers are read back in the order of the questions. The constructor reads the host's
 * first answer, which sets m_loaded and what the driver can do. After that call() sends a request
 * and answer() waits for the reply. Trouble with an answer ends in fail(), which stops the host
 * and clears m_loaded, so later calls return nothing without sending. cancelAssociate() and
 * abandon() are the two that may come while another call is waiting.
 */
#include "Core/WirelessDriver.h"

#include "Core/DriverHost.h"
#include "Core/JsonStream.h"
#include "Platform/SystemLog.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <utility>

namespace {

QJsonObject request(const QString &name)
{
    return {{QStringLiteral("call"), name}};
}

// The newline ends the request. Compact JSON has none of its own, as line breaks inside strings
// are escaped.
QByteArray line(const QJsonObject &request)
{
    QByteArray text = QJsonDocument(request).toJson(QJsonDocument::Compact);
    JsonStream::escapeByteOrderMarks(text);
    return text + '\n';
}

int statusOf(const DriverHostProcess::Answer &answer)
{
    return answer.header.value(QLatin1String("status")).toInt();
}

// What each answer is, as a failure names it.
const QString listAnswer = QStringLiteral("a list");
const QString networkAnswer = QStringLiteral("a network");

// Taken by value because the escaping edits the text in place. Text that does not parse still
// gives a document, a null one, which is neither array nor object.
std::optional<QJsonDocument> parsed(std::optional<QByteArray> text)
{
    if (!text)
        return std::nullopt;
    JsonStream::escapeByteOrderMarks(*text);
    return QJsonDocument::fromJson(*text);
}

} // namespace

WirelessDriver::WirelessDriver(const DriverLaunch &launch)
    : m_launch(launch), m_host(launch.hostProgram, {QLatin1String(DriverHost::option), launch.library})
{
    m_host.setGrace(launch.limit);
    // This answer comes without a request. It is read with answer() because call() refuses while
    // m_loaded is still false.
    const std::optional<DriverHostProcess::Answer> hello = answer(QStringLiteral("an answer"));
    if (!hello)
        return;
    if (!hello->header.value(QLatin1String("loaded")).toBool()) {
        // The host has said why, in a line of its own.
        const QString error = hello->header.value(QLatin1String("error")).toString();
        SystemLog::write(error);
        m_failure = error;
        m_host.stop();
        return;
    }
    m_loaded = true;
    m_canCancel = hello->header.value(QLatin1String("cancel")).toBool();
    m_canTellCurrentNetwork = hello->header.value(QLatin1String("current")).toBool();
    m_canDisconnect = hello->header.value(QLatin1String("disconnect")).toBool();
}

std::optional<DriverHostProcess::Answer> WirelessDriver::call(const QJsonObject &request, const QString &what)
{
    if (!m_loaded)
        return std::nullopt;
    m_host.send(line(request));
    return answer(what);
}

// Every trouble stops the host, the overdue answer included: if it came late, it would be taken
// for the answer to the next question.
std::optional<DriverHostProcess::Answer> WirelessDriver::answer(const QString &what)
{
    DriverHostProcess::Answer answer = m_host.receive(m_launch.limit, answerLimit);
    if (!answer.trouble)
        return answer;
    switch (*answer.trouble) {
    case DriverHostProcess::Trouble::Ended:
        fail(m_host.ending());
        break;
    case DriverHostProcess::Trouble::TooLarge:
        // The shift turns bytes into MiB: 67108864 would be shown as 64.
        fail(QStringLiteral("gave %1 over %2 MiB").arg(what).arg(answerLimit >> 20));
        break;
    case DriverHostProcess::Trouble::NotAnAnswer:
        fail(QStringLiteral("gave %1 that Zorvi cannot read").arg(what));
        break;
    case DriverHostProcess::Trouble::Overdue:
        m_overdue = true;
        // The limit is in milliseconds: 2500 is told as 2.5 s.
        fail(QStringLiteral("did not answer within %1 s").arg(double(m_launch.limit.count()) / 1000.0));
        break;
    }
    return std::nullopt;
}

// The reason completes the sentence "The wireless driver <library> ...", so it has to start with a
// verb. Once abandoned, the host's end is expected and is not reported.
void WirelessDriver::fail(const QString &reason)
{
    m_host.stop();
    m_loaded = false;
    if (m_abandoned)
        return;
    report(QStringLiteral("The wireless driver %1 %2").arg(m_launch.library, reason));
}

// Records a failure without stopping the host; listIn() uses it alone when the driver gave no list
// but the host still answers.
void WirelessDriver::report(const QString &failure)
{
    SystemLog::write(failure);
    m_failure = failure;
}

std::optional<QList<ScanRecord>> WirelessDriver::scan()
{
    return listIn(call(request(QStringLiteral("scan")), listAnswer));
}

WirelessDriver::ScanWithCurrentNetwork WirelessDriver::scanWithCurrentNetwork()
{
    if (!m_loaded || !m_canTellCurrentNetwork)
        return {scan(), std::nullopt};
    // Both asked at once: the host tells the current network while this reads the list.
    m_host.send(line(request(QStringLiteral("scan"))));
    m_host.send(line(request(QStringLiteral("current"))));
    std::optional<QList<ScanRecord>> list = listIn(answer(listAnswer));
    // Read without a list too, while the host runs: its next answer is then the next question's.
    std::optional<CurrentNetwork> current = m_loaded ? currentIn(answer(networkAnswer)) : std::nullopt;
    if (!list)
        return {};
    return {std::move(list), std::move(current)};
}

// Tells two failures apart: an answer without text is the driver's own and leaves the host
// running, while text that is no array stops it. An empty array is a valid, empty scan.
std::optional<QList<ScanRecord>> WirelessDriver::listIn(std::optional<DriverHostProcess::Answer> answer)
{
    if (!answer)
        return std::nullopt;
    if (!answer->text) {
        const QString error = answer->header.value(QLatin1String("error")).toString();
        if (!error.isEmpty())
            report(QStringLiteral("The wireless driver %1 gave no list: %2").arg(m_launch.library, error));
        return std::nullopt;
    }
    // The records hold what they need of the document.
    const std::optional<QJsonDocument> document = parsed(std::exchange(answer->text, std::nullopt));
    // The text was there, so the document is set, if only to a null one.
    if (!document->isArray()) {
        fail(QStringLiteral("gave a list that is not a JSON array"));
        return std::nullopt;
    }
    const QJsonArray array = document->array();
    QList<ScanRecord> records;
    records.reserve(array.size());
    qsizetype withoutBssid = 0;
    for (const QJsonValue &value : array) {
        // An entry that is no object becomes an empty one and so counts as lacking a BSSID. Of 12
        // entries with 2 such, 10 records are returned and the log says 2 of 12.
        ScanRecord record = ScanRecord::fromDictionary(value.toObject());
        // Nothing could match, save or ignore a network without its address, which a BSSID
        // that is no text is not.
        if (record.BSSID.isEmpty())
            ++withoutBssid;
        else
            records.append(std::move(record));
    }
    if (withoutBssid > 0)
        SystemLog::write(QStringLiteral("The wireless driver %1 gave %2 of %3 networks without a text BSSID; "
                                        "they are left out")
                             .arg(m_launch.library)
                             .arg(withoutBssid)
                             .arg(array.size()));
    return records;
}

JoinResult WirelessDriver::associate(const ScanRecord &network, const std::optional<QString> &passphrase)
{
    // Set before any return, so a failed join does not keep the value of an earlier one.
    m_passphraseUse = PassphraseUse::Tried;
    if (!m_loaded)
        return JoinResult::Failed;
    QJsonObject join = request(QStringLiteral("associate"));
    join.insert(QStringLiteral("network"), network.dictionary);
    // To our own host alone, and never logged.
    if (passphrase)
        join.insert(QStringLiteral("passphrase"), *passphrase);
    // The flag goes up before the request is checked, while cancelAssociate() sets the request
    // before it checks the flag. In the other order, a cancel between the two steps could be
    // missed by both sides. The request is not cleared here, so it also stops later joins.
    m_associating = true;
    if (m_cancelRequested) {
        m_associating = false;
        return JoinResult::Failed;
    }
    const std::optional<DriverHostProcess::Answer> answer = call(join, QStringLiteral("an answer"));
    m_associating = false;
    if (!answer)
        return JoinResult::Failed;
    const auto result = JoinResult(statusOf(*answer));
    // A pass phrase is reported as not tried only for a join that succeeded.
    if (result == JoinResult::Joined && answer->header.value(QLatin1String("passphraseUse")).toInt() ==
                                            static_cast<int>(PassphraseUse::NotTried))
        m_passphraseUse = PassphraseUse::NotTried;
    return result;
}

void WirelessDriver::cancelAssociate()
{
    // Either the join sees the request before it starts, or the host is told while it runs;
    // told twice, the host stops the join all the same.
    m_cancelRequested = true;
    if (m_canCancel && m_associating)
        m_host.send(line(request(QStringLiteral("cancel"))));
}

void WirelessDriver::abandon()
{
    // Set before the host is told, so that a call which then fails finds it and stays quiet.
    m_abandoned = true;
    m_host.abandon();
}

std::optional<WirelessDriver::CurrentNetwork> WirelessDriver::currentNetwork()
{
    if (!m_canTellCurrentNetwork)
        return std::nullopt;
    return currentIn(call(request(QStringLiteral("current")), networkAnswer));
}

// Nothing means the driver could not tell; a CurrentNetwork without a record means it answered but
// named no network.
std::optional<WirelessDriver::CurrentNetwork>
WirelessDriver::currentIn(const std::optional<DriverHostProcess::Answer> &answer)
{
    // A plugin built without a way to tell says so by its answer.
    if (!answer || statusOf(*answer) != 0)
        return std::nullopt;
    const std::optional<QJsonDocument> document = parsed(answer->text);
    if (!document || !document->isObject())
        return CurrentNetwork{};
    return CurrentNetwork{ScanRecord::fromDictionary(document->object())};
}

// False covers a driver without this ability, a call that failed and a non-zero status alike.
bool WirelessDriver::disconnect()
{
    if (!m_canDisconnect)
        return false;
    const std::optional<DriverHostProcess::Answer> answer =
        call(request(QStringLiteral("disconnect")), QStringLiteral("an answer"));
    return answer && statusOf(*answer) == 0;
}
