/*
 * Turns QtKeychain's asynchronous jobs into calls that return their result. Each operation builds
 * a job on its own stack, gives it the key and lets a nested event loop run until the job reports
 * its end. Whether a service exists at all is a separate question, put to the session bus.
 */
#include "Platform/SecretServiceCredentialStore.h"

#include "Platform/SystemLog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

const QString secretServiceName = QStringLiteral("org.freedesktop.secrets");

// The store is used from synchronous operations; the jobs report back through the event loop.
bool runToEnd(QKeychain::Job &job)
{
    // The jobs live on the caller's stack and are still asked for their error and text after
    // finishing, so they must not delete themselves.
    job.setAutoDelete(false);
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    // If the job finished inside start(), its quit() came before the loop ran and had no effect,
    // so exec() would wait for a signal already past. While waiting, user input is held back but
    // other events, such as timers, are still delivered.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}

} // namespace

SecretServiceCredentialStore::SecretServiceCredentialStore(const QString &service) : m_service(service) {}

bool SecretServiceCredentialStore::isAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface *busInterface = bus.interface();
    if (busInterface->isServiceRegistered(secretServiceName))
        return true;
    // A service that is not running still counts when the bus can start it on demand.
    const QDBusReply<QStringList> activatable = busInterface->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(secretServiceName);
}

bool SecretServiceCredentialStore::store(const QString &key, const QString &passphrase)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(passphrase);
    if (runToEnd(job))
        return true;
    SystemLog::write(QStringLiteral("The Secret Service did not keep the pass phrase of %1: %2")
                         .arg(key, job.errorString()));
    return false;
}

std::optional<QString> SecretServiceCredentialStore::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    // A missing entry and a failed job both end as nullopt, and neither is logged here.
    if (!runToEnd(job))
        return std::nullopt;
    return job.textData();
}

void SecretServiceCredentialStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    runToEnd(job);
}
