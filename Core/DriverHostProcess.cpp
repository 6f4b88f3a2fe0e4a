#include "Core/DriverHostProcess.h"

#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// An answer's header is a few words; anything longer is not one of ours.
constexpr qsizetype headerLimit = 64 * 1024;

QString describedStatus(int status)
{
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char *description = sigdescr_np(signal);
        return QStringLiteral("crashed (signal %1, %2)")
            .arg(signal)
            .arg(description ? QString::fromLocal8Bit(description) : QStringLiteral("unknown signal"));
    }
    return QStringLiteral("exited with status %1").arg(WEXITSTATUS(status));
}

// Keeps the descriptor clear of 0 to 2, which the child's own are dup'ed onto.
int aboveStandardStreams(int descriptor)
{
    if (descriptor > STDERR_FILENO)
        return descriptor;
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(descriptor);
    return moved;
}

QString startFailure(const QString &program, int error)
{
    return QStringLiteral("could not be started (%1: %2)")
        .arg(program, QString::fromLocal8Bit(strerror(error)));
}

} // namespace

DriverHostProcess::DriverHostProcess(const QString &program, const QStringList &arguments)
{
    int channel[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
        m_ending = startFailure(program, errno);
        return;
    }
    channel[1] = aboveStandardStreams(channel[1]);
    std::vector<QByteArray> argumentBytes{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        argumentBytes.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The child talks on its standard input; what a plugin prints goes to standard error, out
    // of the way of both the channel and our own output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    // The worker's blocked signals and our ignored ones are ours, not the child's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signalSet;
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&attributes, &signalSet);
    sigfillset(&signalSet);
    posix_spawnattr_setsigdefault(&attributes, &signalSet);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int error = channel[1] < 0
                          ? errno
                          : posix_spawn(&m_pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (channel[1] >= 0)
        close(channel[1]);
    if (error != 0) {
        close(channel[0]);
        m_pid = -1;
        m_ending = startFailure(program, error);
        return;
    }
    m_channel = channel[0];
}

DriverHostProcess::~DriverHostProcess()
{
    if (m_pid <= 0)
        return;
    if (m_channel >= 0) {
        // The end of input asks the child to finish; it closes the channel as it exits.
        shutdown(m_channel, SHUT_WR);
        const Clock::time_point deadline = Clock::now() + m_grace;
        while (readMore(deadline) == Wait::Data)
            m_input.clear();
    }
    end(false);
}

void DriverHostProcess::send(const QByteArray &line)
{
    std::lock_guard lock(m_channelMutex);
    for (qsizetype sent = 0; sent < line.size();) {
        if (m_channel < 0)
            return;
        // A child that is gone is an error here, never a SIGPIPE.
        const ssize_t written =
            ::send(m_channel, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        sent += written;
    }
}

DriverHostProcess::Wait DriverHostProcess::readMore(Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return Wait::Overdue;
        pollfd ready{m_channel, POLLIN, 0};
        const int polled = poll(&ready, 1, int(std::min<qint64>(left.count(), 60'000)));
        if (polled < 0 && errno != EINTR)
            return Wait::EndOfInput;
        if (polled <= 0)
            continue;
        constexpr qsizetype chunk = 64 * 1024;
        const qsizetype had = m_input.size();
        m_input.resize(had + chunk);
        const ssize_t got = recv(m_channel, m_input.data() + had, chunk, 0);
        m_input.resize(had + std::max<ssize_t>(got, 0));
        if (got < 0 && errno == EINTR)
            continue;
        return got > 0 ? Wait::Data : Wait::EndOfInput;
    }
}

DriverHostProcess::Answer DriverHostProcess::receive(std::chrono::milliseconds within, qint64 textLimit)
{
    if (!isRunning())
        return {{}, std::nullopt, Trouble::Ended};
    const Clock::time_point deadline = Clock::now() + within;
    qsizetype lineEnd;
    while ((lineEnd = m_input.indexOf('\n')) < 0) {
        if (m_input.size() > headerLimit)
            return failed(Trouble::NotAnAnswer);
        if (const Wait wait = readMore(deadline); wait != Wait::Data)
            return failed(wait == Wait::Overdue ? Trouble::Overdue : Trouble::Ended);
    }
    Answer answer;
    const QJsonDocument header = QJsonDocument::fromJson(m_input.left(lineEnd));
    const QJsonValue length = header.object().value(QLatin1String("length"));
    if (!header.isObject() || (!length.isUndefined() && (!length.isDouble() || length.toDouble() < 0)))
        return failed(Trouble::NotAnAnswer);
    answer.header = header.object();
    m_input.remove(0, lineEnd + 1);
    if (length.isUndefined())
        return answer;
    const qint64 size = length.toInteger();
    if (size > textLimit)
        return failed(Trouble::TooLarge);
    m_input.reserve(size);
    while (m_input.size() < size) {
        if (const Wait wait = readMore(deadline); wait != Wait::Data)
            return failed(wait == Wait::Overdue ? Trouble::Overdue : Trouble::Ended);
    }
    // A large list is handed over, not copied, and leaves no buffer of its size behind.
    if (m_input.size() == size) {
        answer.text = std::exchange(m_input, QByteArray());
    } else {
        answer.text = m_input.first(size);
        m_input = m_input.sliced(size);
    }
    return answer;
}

DriverHostProcess::Answer DriverHostProcess::failed(Trouble trouble)
{
    // Only a child that ended by itself has a story to tell; the rest are stopped here.
    end(trouble != Trouble::Ended);
    return {{}, std::nullopt, trouble};
}

void DriverHostProcess::end(bool kill)
{
    closeChannel();
    if (m_pid <= 0)
        return;
    const Clock::time_point deadline = Clock::now() + m_grace;
    // Its channel is closed as it exits: it is on its way out, so the wait is short. It is
    // waited for unreaped, so that its number stays its own for abandon() until it is reaped;
    // its pidfd, where the kernel has them, says at once when it has exited.
    const int exitSignal = kill ? -1 : static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
    siginfo_t exited{};
    while (!kill &&
           (waitid(P_PID, id_t(m_pid), &exited, WEXITED | WNOHANG | WNOWAIT) != 0 || exited.si_pid == 0)) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            kill = true;
            break;
        }
        if (exitSignal < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        pollfd exit{exitSignal, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
        poll(&exit, 1, int(std::min<qint64>(left, 60'000)));
    }
    if (exitSignal >= 0)
        close(exitSignal);
    std::lock_guard lock(m_channelMutex);
    if (kill)
        ::kill(m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (m_ending.isEmpty())
        m_ending = kill ? QStringLiteral("closed its pipe") : describedStatus(status);
    m_pid = -1;
}

void DriverHostProcess::abandon()
{
    std::lock_guard lock(m_channelMutex);
    if (m_pid > 0)
        ::kill(m_pid, SIGKILL);
}

void DriverHostProcess::closeChannel()
{
    std::lock_guard lock(m_channelMutex);
    if (m_channel >= 0)
        close(m_channel);
    m_channel = -1;
}
