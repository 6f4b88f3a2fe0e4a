#include "Platform/SecretServiceCredentialStore.h"

#include "Platform/SystemLog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <qt6keychain/keychain.h>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>

namespace {

const QString secretServiceName = QStringLiteral("org.freedesktop.secrets");

// QtKeychain queues its jobs on one object of its own, made on the thread of the first job; a
// job made on another thread, once done and deleted there, is left in that queue and crashes
// the next job. So every job is made, run and deleted on this one thread, whoever asks.
class KeychainThread : public QThread
{
public:
    KeychainThread()
    {
        setObjectName(QStringLiteral("Keychain"));
        start();
        m_context.moveToThread(this);
    }
    ~KeychainThread() override
    {
        quit();
        wait();
    }

    static KeychainThread &instance()
    {
        static KeychainThread thread;
        return thread;
    }

    QObject &context() { return m_context; }

private:
    QObject m_context;
};

// The store is used from synchronous operations: the job runs on the keychain thread while the
// caller's thread goes on with its events, as it did with the job on its own thread; `finished`
// reads the job's outcome there.
bool runToEnd(std::function<QKeychain::Job *()> make, std::function<void(QKeychain::Job &)> finished)
{
    struct Wait
    {
        std::mutex mutex;
        bool done = false;
        bool succeeded = false;
    };
    const auto wait = std::make_shared<Wait>();
    QEventLoop loop;
    QMetaObject::invokeMethod(
        &KeychainThread::instance().context(),
        [wait, make = std::move(make), finished = std::move(finished), caller = &loop] {
            QKeychain::Job *job = make();
            QObject::connect(job, &QKeychain::Job::finished, job,
                             [wait, finished, caller](QKeychain::Job *job) {
                                 finished(*job);
                                 // The caller's loop is gone only once it has seen `done`, which is set with
                                 // it told.
                                 const std::lock_guard locked(wait->mutex);
                                 wait->succeeded = job->error() == QKeychain::NoError;
                                 wait->done = true;
                                 QMetaObject::invokeMethod(caller, &QEventLoop::quit, Qt::QueuedConnection);
                             });
            job->start();
        },
        Qt::QueuedConnection);
    for (;;) {
        {
            const std::lock_guard locked(wait->mutex);
            if (wait->done)
                return wait->succeeded;
        }
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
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
    QString error;
    const bool stored = runToEnd(
        [&] {
            auto *job = new QKeychain::WritePasswordJob(m_service);
            job->setKey(key);
            job->setTextData(passphrase);
            return job;
        },
        [&](QKeychain::Job &job) { error = job.errorString(); });
    if (stored)
        return true;
    SystemLog::write(
        QStringLiteral("The Secret Service did not keep the pass phrase of %1: %2").arg(key, error));
    return false;
}

std::optional<QString> SecretServiceCredentialStore::read(const QString &key)
{
    QString passphrase;
    const bool read = runToEnd(
        [&] {
            auto *job = new QKeychain::ReadPasswordJob(m_service);
            job->setKey(key);
            return job;
        },
        [&](QKeychain::Job &job) { passphrase = static_cast<QKeychain::ReadPasswordJob &>(job).textData(); });
    if (!read)
        return std::nullopt;
    return passphrase;
}

void SecretServiceCredentialStore::remove(const QString &key)
{
    runToEnd(
        [&] {
            auto *job = new QKeychain::DeletePasswordJob(m_service);
            job->setKey(key);
            return job;
        },
        [](QKeychain::Job &) {});
}
