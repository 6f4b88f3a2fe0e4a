#include "IwdStandIn.h"

#include <QDBusMessage>

IwdStandIn::IwdStandIn(bool extendedServiceSet)
    : m_iwd(QStringLiteral("net.connman.iwd"), QStringLiteral(ZORVI_SOURCE_DIR "/tests/support/iwd_mock.py"),
            extendedServiceSet ? QStringLiteral(R"({"extended_service_set": true})") : QStringLiteral("{}"))
{
}

void IwdStandIn::stop()
{
    m_iwd.stop();
}

QString IwdStandIn::callMock(const QString &method, const QVariantList &arguments)
{
    return m_iwd.callMock(QStringLiteral("/"), method, arguments).arguments().value(0).toString();
}

QString IwdStandIn::addNetwork(const QString &name, const QString &type, int signal,
                               const QString &passphrase, const QStringList &addresses)
{
    return callMock(QStringLiteral("AddNetwork"),
                    {name, type, QVariant::fromValue(qint16(signal)), passphrase, addresses, false});
}

void IwdStandIn::addHiddenAccessPoint(const QString &address, int signal, const QString &type)
{
    callMock(QStringLiteral("AddHiddenAccessPoint"),
             {address, QVariant::fromValue(qint16(signal)), type, QString(), QString()});
}

void IwdStandIn::setJoinOutcome(const QString &networkPath, const QString &outcome)
{
    callMock(QStringLiteral("SetJoinOutcome"), {networkPath, outcome});
}
