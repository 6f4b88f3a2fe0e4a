#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <optional>

// A child process of ours that we talk to over a socket on its standard input: requests go out
// as lines, and each answer comes back as a line of JSON (the header), followed by the number of
// bytes its "length" names. Whatever goes wrong with the child ends it, so a child is never
// left half-way through an answer. Sending is safe from any thread; receiving is for one.
class DriverHostProcess
{
public:
    DriverHostProcess(const QString &program, const QStringList &arguments);
    // Closes the child's input and gives it the grace to finish, then kills it.
    ~DriverHostProcess();
    DriverHostProcess(const DriverHostProcess &) = delete;
    DriverHostProcess &operator=(const DriverHostProcess &) = delete;

    void setGrace(std::chrono::milliseconds grace) { m_grace = grace; }

    bool isRunning() const { return m_pid > 0 && m_channel >= 0; }
    // Why it stopped being usable, as the end of a sentence about it ("crashed (signal 11,
    // Segmentation fault)"); empty while it runs.
    const QString &ending() const { return m_ending; }

    // A child that is gone shows in the next receive.
    void send(const QByteArray &line);

    enum class Trouble
    {
        Ended,
        TooLarge,
        NotAnAnswer,
        Overdue
    };
    struct Answer
    {
        QJsonObject header;
        // Only when the header names a length.
        std::optional<QByteArray> text;
        std::optional<Trouble> trouble;
    };
    // The next answer, within the time; a text over textLimit bytes is refused unread.
    Answer receive(std::chrono::milliseconds within, qint64 textLimit);
    // Kills the child at once, when its answers cannot be trusted.
    void stop() { end(true); }
    // Kills the child from another thread, while a receive waits for it: that receive then ends.
    void abandon();

private:
    enum class Wait
    {
        Data,
        EndOfInput,
        Overdue
    };
    Wait readMore(std::chrono::steady_clock::time_point deadline);
    Answer failed(Trouble trouble);
    void end(bool kill);
    void closeChannel();

    // Written under the mutex, which abandon() takes to read the number.
    pid_t m_pid = -1;
    int m_channel = -1;
    std::mutex m_channelMutex;
    QByteArray m_input;
    QString m_ending;
    std::chrono::milliseconds m_grace{2000};
};
