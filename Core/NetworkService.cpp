#include "Core/NetworkService.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

NetworkService::NetworkService(QString driverLibrary, std::chrono::milliseconds driverLimit, QObject *parent)
    : QObject(parent), m_driverLibrary(std::move(driverLibrary)), m_driverLimit(driverLimit),
      m_worker(QThread::create([this] { workOff(); }))
{
    m_worker->setObjectName(QStringLiteral("wireless driver"));
    m_worker->start();
}

NetworkService::~NetworkService()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
        if (m_running) {
            m_running->cancelled = true;
            if (m_runningDriver)
                m_runningDriver->cancelAssociate();
        }
    }
    m_wake.notify_all();
    // A driver that hangs past its limit would keep the process from ending.
    if (!m_worker->wait(QDeadlineTimer(2000))) {
        m_worker->terminate();
        m_worker->wait();
    }
    delete m_worker;
}

NetworkService::OperationId NetworkService::enqueue(Work work, std::function<void()> overdue)
{
    auto operation = std::make_shared<Operation>();
    operation->id = m_nextId++;
    operation->work = std::move(work);
    m_tracked.emplace(operation->id, Tracking{operation, std::move(overdue)});
    startLimit(operation->id);
    if (m_unfinished++ == 0)
        emit idleChanged(false);
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(operation);
    }
    m_wake.notify_one();
    return operation->id;
}

NetworkService::OperationId NetworkService::scan(ScanAnswer answer, std::function<void()> overdue)
{
    return run<std::optional<QList<ScanRecord>>>(
        [](WirelessDriver &driver, const std::atomic<bool> &) { return driver.scan(); }, std::move(answer),
        std::move(overdue));
}

void NetworkService::cancel(OperationId operation)
{
    const auto tracked = m_tracked.find(operation);
    if (tracked == m_tracked.end())
        return;
    std::lock_guard lock(m_mutex);
    tracked->second.operation->cancelled = true;
    if (m_running && m_running->id == operation && m_runningDriver)
        m_runningDriver->cancelAssociate();
}

void NetworkService::workOff()
{
    for (;;) {
        std::shared_ptr<Operation> operation;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            operation = m_queue.front();
            m_queue.pop_front();
            m_running = operation;
        }
        Delivery delivery;
        // One given up on while it waited is not started at all.
        if (!operation->cancelled) {
            WirelessDriver driver(m_driverLibrary);
            {
                std::lock_guard lock(m_mutex);
                m_runningDriver = &driver;
            }
            delivery = operation->work(driver, operation->cancelled);
            std::lock_guard lock(m_mutex);
            m_runningDriver = nullptr;
        }
        {
            std::lock_guard lock(m_mutex);
            m_running.reset();
        }
        QMetaObject::invokeMethod(
            this, [this, id = operation->id, delivery = std::move(delivery)] { finished(id, delivery); },
            Qt::QueuedConnection);
    }
}

void NetworkService::startLimit(OperationId operation)
{
    // Counted from the asking: whoever waits behind a driver that hangs is told too.
    auto *limit = new QTimer(this);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, this, [this, operation] {
        const auto overdue = m_tracked.find(operation);
        if (overdue == m_tracked.end())
            return;
        const std::function<void()> tell = std::move(overdue->second.overdue);
        overdue->second.overdue = nullptr;
        const bool wasCancelled = overdue->second.operation->cancelled;
        cancel(operation);
        if (!wasCancelled && tell)
            tell();
    });
    limit->start(m_driverLimit);
    m_tracked[operation].limit = limit;
}

void NetworkService::finished(OperationId operation, const Delivery &delivery)
{
    const auto tracked = m_tracked.find(operation);
    if (tracked == m_tracked.end())
        return;
    const bool dropped = tracked->second.operation->cancelled;
    delete tracked->second.limit;
    m_tracked.erase(tracked);
    --m_unfinished;
    if (!dropped && delivery)
        delivery();
    if (m_unfinished == 0)
        emit idleChanged(true);
}
