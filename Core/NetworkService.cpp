#include "Core/NetworkService.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

NetworkService::NetworkService(DriverLaunch driver, QObject *parent)
    : QObject(parent), m_driver(std::move(driver)), m_worker(QThread::create([this] { workOff(); }))
{
    m_worker->setObjectName(QStringLiteral("wireless driver"));
    m_worker->start();
}

NetworkService::~NetworkService()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Operations still waiting are dropped without an answer; only the running one has to be
        // waited for.
        m_queue.clear();
        if (m_running) {
            m_running->cancelled = true;
            if (m_runningDriver)
                m_runningDriver->cancelAssociate();
        }
    }
    m_wake.notify_all();
    // A driver that hangs would keep the process from ending until its limit: its host is
    // ended instead. Work that hangs outside the driver is ended with the thread.
    if (!m_worker->wait(QDeadlineTimer(2000))) {
        {
            std::lock_guard lock(m_mutex);
            if (m_runningDriver)
                m_runningDriver->abandon();
        }
        if (!m_worker->wait(QDeadlineTimer(2000))) {
            m_worker->terminate();
            m_worker->wait();
        }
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
    // Held across the call as well, so the worker cannot clear the pointer and destroy the driver
    // in the middle of it.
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
        std::optional<QString> failure;
        bool overdue = false;
        std::unique_ptr<WirelessDriver> driver;
        // One given up on while it waited is not started at all.
        if (!operation->cancelled) {
            driver = std::make_unique<WirelessDriver>(m_driver);
            {
                std::lock_guard lock(m_mutex);
                m_runningDriver = driver.get();
                // A cancel while the driver's host started did not reach it.
                if (operation->cancelled)
                    driver->cancelAssociate();
            }
            delivery = operation->work(*driver, operation->cancelled);
            failure = driver->failure();
            overdue = driver->wasOverdue();
            std::lock_guard lock(m_mutex);
            m_runningDriver = nullptr;
        }
        {
            std::lock_guard lock(m_mutex);
            m_running.reset();
        }
        QMetaObject::invokeMethod(
            this,
            [this, id = operation->id, delivery = std::move(delivery), failure = std::move(failure),
             overdue] { finished(id, delivery, failure, overdue); },
            Qt::QueuedConnection);
        // The answer is in: the host closes and ends while the caller goes on with it.
        driver.reset();
    }
}

void NetworkService::startLimit(OperationId operation)
{
    // Counted from the asking: whoever waits behind a driver that hangs is told too.
    auto *limit = new QTimer(this);
    limit->setSingleShot(true);
    limit->setTimerType(Qt::PreciseTimer);
    connect(limit, &QTimer::timeout, this, [this, operation] { giveUp(operation); });
    limit->start(m_driver.limit);
    m_tracked[operation].limit = limit;
}

void NetworkService::giveUp(OperationId operation)
{
    const auto overdue = m_tracked.find(operation);
    if (overdue == m_tracked.end())
        return;
    // Taken out before it is called, so that an operation is told overdue at most once. One its
    // caller had already cancelled hears nothing.
    const std::function<void()> tell = std::move(overdue->second.overdue);
    overdue->second.overdue = nullptr;
    const bool wasCancelled = overdue->second.operation->cancelled;
    cancel(operation);
    if (!wasCancelled && tell)
        tell();
}

void NetworkService::finished(OperationId operation, const Delivery &delivery,
                              const std::optional<QString> &failure, bool overdue)
{
    const auto tracked = m_tracked.find(operation);
    if (tracked == m_tracked.end())
        return;
    // An answer after the limit is overdue, also when the limit's timer has not had its turn:
    // a driver's host is ended at that same limit, and is told as not answering, not as its result.
    if (overdue || tracked->second.limit->remainingTime() == 0)
        giveUp(operation);
    const bool dropped = tracked->second.operation->cancelled;
    delete tracked->second.limit;
    m_tracked.erase(tracked);
    --m_unfinished;
    if (!dropped && failure)
        emit driverFailed(*failure);
    if (!dropped && delivery)
        delivery();
    if (m_unfinished == 0)
        emit idleChanged(true);
}
