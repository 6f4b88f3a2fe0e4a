#pragma once

#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A daemon stood in for by a python-dbusmock template on a private bus of its own, which the
// driver's host reaches as its system bus while this lives (it inherits DBUS_SYSTEM_BUS_ADDRESS).
// A test that crashes takes the bus and the stand-in with it.
class MockedDaemon
{
public:
    // service: the name the template takes; parameters: the template's, as JSON.
    MockedDaemon(const QString &service, const QString &templatePath, const QString &parameters = {});
    ~MockedDaemon();
    MockedDaemon(const MockedDaemon &) = delete;
    MockedDaemon &operator=(const MockedDaemon &) = delete;

    // A method of the stand-in's own (org.freedesktop.DBus.Mock) on the object at path; fatal when
    // it is refused.
    QDBusMessage callMock(const QString &path, const QString &method, const QVariantList &arguments) const;
    // The daemon gone from the bus.
    void stop();

private:
    QString m_service;
    QString m_connectionName;
    QProcess m_bus;
    QProcess m_daemon;
};
