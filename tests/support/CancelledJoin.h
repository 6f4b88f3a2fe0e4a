#pragma once

#include "Core/WirelessDriver.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <thread>

// A join on this thread that another thread cancels after a while, as the window cancels the
// join its worker thread runs.
struct CancelledJoin
{
    JoinResult result;
    // From the start of the join to its end, and from the cancel to the end.
    std::chrono::milliseconds took;
    std::chrono::milliseconds afterCancel;

    static CancelledJoin run(WirelessDriver &driver, const ScanRecord &network,
                             const std::optional<QString> &passphrase, std::chrono::milliseconds cancelAfter)
    {
        QElapsedTimer clock;
        clock.start();
        std::atomic<qint64> cancelledAt = 0;
        std::thread canceller([&] {
            std::this_thread::sleep_for(cancelAfter);
            cancelledAt = clock.elapsed();
            driver.cancelAssociate();
        });
        const JoinResult result = driver.associate(network, passphrase);
        const qint64 endedAt = clock.elapsed();
        canceller.join();
        return {result, std::chrono::milliseconds(endedAt), std::chrono::milliseconds(endedAt - cancelledAt)};
    }
};
