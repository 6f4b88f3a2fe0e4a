#pragma once

#include "Drivers/Apple80211.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

// The radio of the simulation: the access points of a world file, read afresh for every operation,
// and the device's association, kept in a state file since the plugin lives for one operation.
//
// ZORVI_SIM_WORLD names the world file (the bundled demo world when unset) and ZORVI_SIM_STATE
// the state file (beside the world when unset). The interface name of the bind call is not used:
// the simulated device has one radio.
class SimulatedRadio
{
public:
    SimulatedRadio();

    // The public part of every valid network, in the world's order; no list when the world says
    // so or cannot be read.
    std::optional<QByteArray> scan();
    // Why the last scan gave no list, when the world could not be read.
    std::optional<QString> lastError() const { return m_worldError; }

    // The association takes the network's "delay" seconds, unless cancelled meanwhile.
    JoinResult associate(const QByteArray &network, const char *passphrase);

    // NotTried after a join of a network whose "kept" key says the system keeps its key.
    PassphraseUse passphraseUse() const { return m_passphraseUse; }

    // Ends the association's delay at once, as a failed join; safe from any thread.
    void cancel();

    // The world's record of the network the state names, or one from the state itself when the
    // world no longer has it; none when not joined.
    std::optional<QByteArray> currentNetwork();

    // 0 once the state says not joined.
    int disconnect();

    // A network's text less its private part: the text before that part, then the text after
    // it. An empty head: the text could not be cut.
    struct PublicText
    {
        QByteArrayView head;
        QByteArrayView tail;
    };

private:
    JoinResult join(const QByteArray &network, const char *passphrase);
    // The valid networks of the world file, each with its public text as the file has it. The
    // networks are parsed only when a join or a look at the association needs them, or when the
    // file is not plain enough to be cut alone.
    struct World
    {
        QByteArray file;
        std::optional<QJsonArray> networks;
        QList<PublicText> texts;
    };
    // The world of a file that is plain JSON with valid networks only, cut without a parser;
    // none when the parser must read it.
    static std::optional<World> plainWorld(const QByteArray &file);
    // A world that cannot be read leaves its reason in m_worldError. Parsed again only when the
    // file's text changed: a scan and the look at the association after it share it.
    const std::optional<World> &readWorld();
    // The same for a join or a look at the association, whose reason only the log can tell.
    std::optional<QJsonArray> readWorldOrSay();
    QJsonObject readState() const;
    bool writeState(const QJsonObject &state);
    // False when cancelled before the time is up.
    bool waitUnlessCancelled(std::chrono::milliseconds time);

    QString m_worldPath;
    QString m_statePath;
    std::mutex m_cancelMutex;
    std::condition_variable m_cancelSignal;
    bool m_cancelled = false;
    std::optional<QString> m_worldError;
    PassphraseUse m_passphraseUse = PassphraseUse::Tried;
    std::optional<World> m_world;
};
