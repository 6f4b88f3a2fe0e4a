#pragma once

#include "Core/DriverLaunch.h"
#include "Core/PlatformServices.h"
#include "Core/WirelessDriver.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class QThread;
class QTimer;

// Every driver call, away from the window's thread. Each operation starts the driver's host,
// which loads, opens and binds the plugin, does its work, and ends it, on a worker thread of the
// service's own; one
// operation at a time, in the order asked. Calls return at once; answers come on the thread
// that made the service.
class NetworkService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultDriverLimit = PlatformServices::defaultDriverLimit;
    using OperationId = quint64;

    explicit NetworkService(DriverLaunch driver, QObject *parent = nullptr);
    ~NetworkService() override;

    const QString &driverLibrary() const { return m_driver.library; }
    std::chrono::milliseconds driverLimit() const { return m_driver.limit; }

    // Runs the work on the worker with a driver of its own, then the answer with its result. The
    // work sees `cancelled` turn true when the operation is cancelled or overdue; its answer is
    // then dropped. `overdue` is told instead when no answer has come within the limit of the
    // asking, whether the driver is still on this operation or on one before it; later
    // operations wait for the driver, and one given up on before it started is never started.
    template <typename Result>
    OperationId run(std::function<Result(WirelessDriver &driver, const std::atomic<bool> &cancelled)> work,
                    std::function<void(Result)> answer, std::function<void()> overdue = {})
    {
        return enqueue(
            [work = std::move(work), answer = std::move(answer)](
                WirelessDriver &driver, const std::atomic<bool> &cancelled) -> std::function<void()> {
                return [answer, result = work(driver, cancelled)]() mutable { answer(std::move(result)); };
            },
            std::move(overdue));
    }

    // The networks in range, in the driver's order; no list when the driver has none.
    using ScanAnswer = std::function<void(std::optional<QList<ScanRecord>>)>;
    OperationId scan(ScanAnswer answer, std::function<void()> overdue = {});

    // Drops the operation's answer and asks its driver to stop a join under way.
    void cancel(OperationId operation);

    // No operation waiting or under way.
    bool isIdle() const { return m_unfinished == 0; }

signals:
    void idleChanged(bool idle);
    // The driver of an operation failed (WirelessDriver::failure()), told before the operation's
    // answer; not for an operation given up on.
    void driverFailed(const QString &failure);

private:
    using Delivery = std::function<void()>;
    using Work = std::function<Delivery(WirelessDriver &, const std::atomic<bool> &)>;
    struct Operation
    {
        OperationId id;
        Work work;
        std::atomic<bool> cancelled = false;
    };
    struct Tracking
    {
        std::shared_ptr<Operation> operation;
        std::function<void()> overdue;
        QTimer *limit = nullptr;
    };

    OperationId enqueue(Work work, std::function<void()> overdue);
    void workOff();
    void startLimit(OperationId operation);
    void giveUp(OperationId operation);
    void finished(OperationId operation, const Delivery &delivery, const std::optional<QString> &failure,
                  bool overdue);

    DriverLaunch m_driver;
    OperationId m_nextId = 1;
    // The service's own view, on its thread: what is asked for and not yet answered.
    std::map<OperationId, Tracking> m_tracked;
    int m_unfinished = 0;

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Operation>> m_queue;
    std::shared_ptr<Operation> m_running;
    WirelessDriver *m_runningDriver = nullptr;
    bool m_stopping = false;

    QThread *m_worker;
};
