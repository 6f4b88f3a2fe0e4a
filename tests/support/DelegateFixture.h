#pragma once

#include "Classes/UITableViewExAppDelegate.h"
#include "Platform/QrencodeEncoder.h"
#include "Platform/QtWebClient.h"
#include "support/FakeCredentialStore.h"
#include "support/FakeReachability.h"
#include "support/ManualRunLoop.h"
#include "support/RecordingAlertPresenter.h"
#include "support/RecordingApplicationExit.h"
#include "support/RecordingPageViewTracker.h"
#include "support/RecordingSoundPlayer.h"
#include "support/RecordingUrlOpener.h"
#include "support/ScriptedAccelerometer.h"
#include "support/TestDatabase.h"

#include <QJsonArray>

// An application delegate on a fresh database, a manual clock, a credential store of its own,
// recorders for alerts, sounds, addresses and the exit, and the simulated radio with a world
// the test writes, unless another driver is given.
class DelegateFixture
{
public:
    explicit DelegateFixture(std::chrono::milliseconds driverLimit = NetworkService::defaultDriverLimit,
                             const QString &driverLibrary = QStringLiteral(ZORVI_SIM_DRIVER));
    ~DelegateFixture();

    // Points the simulated radio at this fixture's world and state (the newest fixture's by default).
    void makeCurrent() const;
    // Runs the event loop until the driver's worker and the internet checks have answered all
    // that was asked of them; the manual clock does not move.
    void settle();
    // Moves the manual clock on in steps of a tenth of a second, settling after each, as time
    // passes for an application whose checks answer at once.
    void pass(double seconds);
    // A scan through the delegate, waited for.
    QList<SingleNetwork> scan();

    // Writes the world file that the next scan reads.
    void setWorld(const QJsonArray &networks, const QString &scan = QStringLiteral("ok"));
    void setWorldText(const QByteArray &text);
    // The world a user sees first: the demo world Zorvi ships.
    void setDemoWorld();
    QString worldPath() const;
    QString statePath() const;

    TestDatabase database;
    FakeCredentialStore store;
    ManualRunLoop runLoop;
    RecordingAlertPresenter alerts{runLoop};
    FakeReachability reachability;
    RecordingSoundPlayer sounds;
    RecordingUrlOpener urlOpener;
    RecordingApplicationExit applicationExit;
    ScriptedAccelerometer accelerometer;
    RecordingPageViewTracker analytics;
    QrencodeEncoder qrEncoder;
    QtWebClient web;
    UITableViewExAppDelegate delegate;
};
