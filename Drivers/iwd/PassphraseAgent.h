#pragma once

#include "IwdBus.h"

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <optional>

// Our agent with iwd for one join: registered when made, unregistered when gone, also when the
// join fails. It gives the pass phrase it was given to iwd alone, and for the one network being
// joined alone (by its path, or by its name for a hidden network, whose path iwd makes while it
// joins); any other request is refused as cancelled.
class PassphraseAgent : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.connman.iwd.Agent")

public:
    static const QString path;

    PassphraseAgent(const IwdBus &bus, const QString &networkPath, const QString &networkName,
                    const std::optional<QString> &passphrase);
    ~PassphraseAgent() override;
    PassphraseAgent(const PassphraseAgent &) = delete;
    PassphraseAgent &operator=(const PassphraseAgent &) = delete;

    bool isRegistered() const { return m_registered; }
    // Whether iwd was given the pass phrase during this join.
    bool answered() const { return m_answered; }
    // Whether iwd asked for a pass phrase that the join was not given.
    bool askedWithoutPassphrase() const { return m_askedWithout; }

public slots:
    QString RequestPassphrase(const QDBusObjectPath &network);
    Q_NOREPLY void Cancel(const QString &reason);
    Q_NOREPLY void Release();

private:
    void refuse(const QString &why);
    bool isJoined(const QString &networkPath) const;

    const IwdBus &m_bus;
    QString m_networkPath;
    QString m_networkName;
    std::optional<QString> m_passphrase;
    QString m_iwdName;
    bool m_exported = false;
    bool m_registered = false;
    bool m_answered = false;
    bool m_askedWithout = false;
};
