/*
 * Runs one driver plugin in a process of its own and serves it over a socket. After a greeting
 * that tells whether the plugin loaded and what it can do, a reader thread splits the input into
 * requests and queues them, while the serving thread takes them one at a time, calls the plugin
 * and writes the answer. A cancel skips the queue. One mutex guards the queue and the flags by
 * which the two threads tell each other that input has ended, the channel is broken or serving is
 * over.
 */
#include "Core/DriverHost.h"

#include "Core/JsonStream.h"
#include "Core/PlatformServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

// gcc says so by a macro, clang by a feature; Qt defines a __has_feature that answers 0 for gcc,
// so its absence cannot be told from the macro's.
#if defined(__SANITIZE_ADDRESS__)
#define ZORVI_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVI_ADDRESS_SANITIZER
#endif
#endif

namespace {

// The channel leaves standard input to a descriptor of its own, and standard output goes to
// standard error, so that a plugin that reads or prints cannot garble it.
int takenChannel()
{
    // Taken before descriptor 0 is replaced below, and numbered 3 or higher so that it stays clear
    // of the standard streams. Close-on-exec keeps it from programs a plugin may start.
    const int channel = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
        close(nothing);
    }
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return channel;
}

void limitData()
{
#ifndef ZORVI_ADDRESS_SANITIZER
    // AddressSanitizer's shadow memory alone is larger than any sensible limit.
    const rlimit limit{rlim_t(DriverHost::dataLimit), rlim_t(DriverHost::dataLimit)};
    // The hard limit is lowered along with the soft one, so an unprivileged process cannot raise
    // it again.
    setrlimit(RLIMIT_DATA, &limit);
#endif
}

} // namespace

bool DriverHost::isAsked(int argc, char *argv[])
{
    return argc == 3 && std::strcmp(argv[1], option) == 0;
}

int DriverHost::run(int argc, char *argv[])
{
    // Both steps come before the plugin is loaded, since loading a library can already run its
    // code. The exit status is 2 without a channel, 1 when the plugin does not load, 0 after
    // serving and 3 when the reader has to end the process.
    limitData();
    const int channel = takenChannel();
    if (channel < 0)
        return 2;
    // Plugins may use Qt's event loop and buses, which want an application object.
    QCoreApplication application(argc, argv);
    return DriverHost(channel, QFile::decodeName(argv[2])).serve();
}

DriverHost::DriverHost(int channel, const QString &libraryPath) : m_channel(channel), m_plugin(libraryPath) {}

int DriverHost::serve()
{
    if (!m_plugin.isLoaded()) {
        write({{QStringLiteral("loaded"), false}, {QStringLiteral("error"), m_plugin.loadError()}});
        return 1;
    }
    write({{QStringLiteral("loaded"), true},
           {QStringLiteral("cancel"), m_plugin.canCancel()},
           {QStringLiteral("current"), m_plugin.canTellCurrentNetwork()},
           {QStringLiteral("disconnect"), m_plugin.canDisconnect()}});
    std::thread reader([this] { readRequests(); });
    for (;;) {
        QJsonObject request;
        {
            std::unique_lock lock(m_mutex);
            m_arrived.wait(lock, [this] { return m_inputEnded || !m_requests.empty(); });
            // An empty queue here means that input has ended. Requests queued before the end are
            // still answered, unless the channel is broken, which drops them.
            if (m_requests.empty() || m_channelBroken)
                break;
            request = m_requests.front();
            m_requests.pop_front();
        }
        // Called without the lock, so that the reader can go on queueing, and pass on a cancel,
        // while the plugin is busy.
        answer(request);
    }
    {
        std::lock_guard lock(m_mutex);
        // Set before the join: the reader waits for this flag and would otherwise end the process
        // when its time runs out.
        m_served = true;
        m_arrived.notify_all();
    }
    // The reader is past its last read once the input has ended; a broken channel ends it too.
    shutdown(m_channel, SHUT_RD);
    reader.join();
    // Closed only after the join, so that the reader cannot call recv on a descriptor number that
    // has been given to something else.
    close(m_channel);
    return 0;
}

void DriverHost::readRequests()
{
    QByteArray input;
    for (;;) {
        qsizetype lineEnd;
        while ((lineEnd = input.indexOf('\n')) >= 0) {
            // A chunk may hold several lines or part of one; an unfinished tail stays in the input
            // until its newline arrives. A line that is not a JSON object becomes an empty
            // request, which is answered as failed.
            const QJsonObject request = QJsonDocument::fromJson(input.left(lineEnd)).object();
            input.remove(0, lineEnd + 1);
            // Handled on this thread because the serving one may be inside the very join to be
            // cancelled. No answer is written for it.
            if (request.value(QLatin1String("call")).toString() == u"cancel") {
                m_plugin.cancelAssociate();
                continue;
            }
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
            m_arrived.notify_one();
        }
        char chunk[4096];
        const ssize_t got = recv(m_channel, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        input.append(chunk, got);
    }
    // No one waits for a join any more.
    m_plugin.cancelAssociate();
    std::unique_lock lock(m_mutex);
    m_inputEnded = true;
    m_arrived.notify_one();
    // Zorvi ends a host that hangs; once Zorvi itself is gone, the host ends itself.
    if (!m_arrived.wait_for(lock, PlatformServices::defaultDriverLimit, [this] { return m_served; }))
        std::_Exit(3);
}

void DriverHost::answer(const QJsonObject &request)
{
    const QString call = request.value(QLatin1String("call")).toString();
    const QString status = QStringLiteral("status");
    if (call == u"scan") {
        const DriverPlugin::Answer scanned = m_plugin.scan();
        QJsonObject header{{status, scanned.status}};
        if (const QString error = scanned.text ? QString() : m_plugin.lastError(); !error.isEmpty())
            header.insert(QStringLiteral("error"), error);
        write(header, scanned.text);
    } else if (call == u"associate") {
        QByteArray network =
            QJsonDocument(request.value(QLatin1String("network")).toObject()).toJson(QJsonDocument::Compact);
        JsonStream::escapeByteOrderMarks(network);
        const QJsonValue passphrase = request.value(QLatin1String("passphrase"));
        const QByteArray passphraseBytes = passphrase.toString().toUtf8();
        // A missing passphrase is passed as null, an empty one as an empty string. The bytes have
        // a variable of their own so that the pointer stays valid during the call.
        const int joined = m_plugin.associate(network.constData(),
                                              passphrase.isString() ? passphraseBytes.constData() : nullptr);
        QJsonObject header{{status, joined}};
        if (joined == static_cast<int>(JoinResult::Joined) && passphrase.isString())
            header.insert(QStringLiteral("passphraseUse"), static_cast<int>(m_plugin.passphraseUse()));
        write(header);
    } else if (call == u"current" && m_plugin.canTellCurrentNetwork()) {
        const DriverPlugin::Answer current = m_plugin.currentNetwork();
        write({{status, current.status}}, current.text);
    } else if (call == u"disconnect" && m_plugin.canDisconnect()) {
        write({{status, m_plugin.disconnect()}});
    } else {
        // An unknown call, or one the plugin does not offer, still gets an answer, so the other
        // side is not left waiting.
        write({{status, static_cast<int>(JoinResult::Failed)}});
    }
}

void DriverHost::write(QJsonObject header, const char *text)
{
    // The text follows the header line as raw bytes without a terminator, so its length has to be
    // in the header: "[]" with status 0 goes out as {"length":2,"status":0}, a newline, then the
    // two bytes. A null text has no length at all, an empty one has 0.
    const qsizetype length = text ? qsizetype(std::strlen(text)) : 0;
    if (text)
        header.insert(QStringLiteral("length"), length);
    const QByteArray line = QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n';
    for (const auto &[bytes, size] : {std::pair{line.constData(), line.size()}, std::pair{text, length}}) {
        for (qsizetype sent = 0; sent < size;) {
            // A send may take only part of the bytes, so the loop goes on from where it stopped.
            // Without MSG_NOSIGNAL a closed peer would raise SIGPIPE, which by default ends the
            // process.
            const ssize_t written = send(m_channel, bytes + sent, size_t(size - sent), MSG_NOSIGNAL);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                std::lock_guard lock(m_mutex);
                m_channelBroken = true;
                return;
            }
            sent += written;
        }
    }
}
