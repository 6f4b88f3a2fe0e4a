#include "PassphraseAgent.h"

#include <QDBusConnectionInterface>

namespace {
const QString canceled = QStringLiteral("net.connman.iwd.Agent.Error.Canceled");
} // namespace

const QString PassphraseAgent::path = QStringLiteral("/org/example/zorvi/iwd_agent");

PassphraseAgent::PassphraseAgent(const IwdBus &bus, const QString &networkPath, const QString &networkName,
                                 const std::optional<QString> &passphrase)
    : m_bus(bus), m_networkPath(networkPath), m_networkName(networkName), m_passphrase(passphrase)
{
    QDBusConnection connection = m_bus.connection();
    // Only iwd may have the pass phrase: any process on the bus can call an agent.
    m_iwdName = connection.interface()->serviceOwner(IwdBus::service).value();
    m_exported = connection.registerObject(path, this, QDBusConnection::ExportAllSlots);
    if (!m_exported) {
        IwdBus::log(QStringLiteral("Cannot offer the pass-phrase agent on the bus at %1").arg(path));
        return;
    }
    const QDBusMessage reply =
        m_bus.call(IwdBus::agentManagerPath, IwdBus::agentManagerInterface, QStringLiteral("RegisterAgent"),
                   {QVariant::fromValue(QDBusObjectPath(path))});
    m_registered = !IwdBus::failed(reply);
    if (!m_registered)
        IwdBus::logFailure(QStringLiteral("Registering the pass-phrase agent"), reply);
}

PassphraseAgent::~PassphraseAgent()
{
    if (m_registered) {
        const QDBusMessage reply =
            m_bus.call(IwdBus::agentManagerPath, IwdBus::agentManagerInterface,
                       QStringLiteral("UnregisterAgent"), {QVariant::fromValue(QDBusObjectPath(path))});
        if (IwdBus::failed(reply))
            IwdBus::logFailure(QStringLiteral("Unregistering the pass-phrase agent"), reply);
    }
    if (m_exported)
        m_bus.connection().unregisterObject(path);
}

void PassphraseAgent::refuse(const QString &why)
{
    IwdBus::log(why);
    sendErrorReply(canceled, why);
}

bool PassphraseAgent::isJoined(const QString &networkPath) const
{
    if (!m_networkPath.isEmpty())
        return networkPath == m_networkPath;
    const std::optional<QVariant> name =
        m_bus.property(networkPath, IwdBus::networkInterface, QStringLiteral("Name"));
    return name && name->toString() == m_networkName;
}

QString PassphraseAgent::RequestPassphrase(const QDBusObjectPath &network)
{
    if (message().service() != m_iwdName) {
        refuse(
            QStringLiteral("A pass phrase was asked for by %1, not iwd; refused").arg(message().service()));
        return {};
    }
    if (!isJoined(network.path())) {
        refuse(QStringLiteral("iwd asked for the pass phrase of %1, not of the network being joined; refused")
                   .arg(network.path()));
        return {};
    }
    if (!m_passphrase) {
        // Said once the join has ended, as its outcome.
        m_askedWithout = true;
        sendErrorReply(canceled, QStringLiteral("No pass phrase was given for this join"));
        return {};
    }
    m_answered = true;
    return *m_passphrase;
}

void PassphraseAgent::Cancel(const QString &reason)
{
    if (message().service() == m_iwdName)
        IwdBus::log(QStringLiteral("iwd withdrew its request for the pass phrase (%1)").arg(reason));
}

void PassphraseAgent::Release()
{
    if (message().service() == m_iwdName)
        m_registered = false;
}
