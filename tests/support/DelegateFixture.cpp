#include "support/DelegateFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

DelegateFixture::DelegateFixture(std::chrono::milliseconds driverLimit, const QString &driverLibrary)
    : delegate(PlatformServices{runLoop,
                                store,
                                alerts,
                                reachability,
                                sounds,
                                urlOpener,
                                applicationExit,
                                accelerometer,
                                analytics,
                                qrEncoder,
                                web,
                                database.directory(),
                                driverLibrary,
                                {QStringLiteral(ZORVI_SOUNDS_DIR)},
                                driverLimit,
                                QStringLiteral(ZORVI_DRIVER_HOST)})
{
    makeCurrent();
    setWorld({});
}

void DelegateFixture::makeCurrent() const
{
    qputenv("ZORVI_SIM_WORLD", QFile::encodeName(worldPath()));
    qputenv("ZORVI_SIM_STATE", QFile::encodeName(statePath()));
}

DelegateFixture::~DelegateFixture()
{
    // This clears the variables even if another fixture set them last, so a fixture that lives on
    // must call makeCurrent() again.
    qunsetenv("ZORVI_SIM_WORLD");
    qunsetenv("ZORVI_SIM_STATE");
}

void DelegateFixture::setDemoWorld()
{
    QFile demo(QStringLiteral(ZORVI_DEMO_WORLD));
    if (!demo.open(QIODevice::ReadOnly))
        qFatal("cannot read the demo world %s", qPrintable(demo.fileName()));
    setWorldText(demo.readAll());
}

QString DelegateFixture::worldPath() const
{
    return database.directory() + QStringLiteral("/world.json");
}

QString DelegateFixture::statePath() const
{
    return database.directory() + QStringLiteral("/world.json.state");
}

void DelegateFixture::setWorld(const QJsonArray &networks, const QString &scan)
{
    setWorldText(
        QJsonDocument(QJsonObject{{QStringLiteral("scan"), scan}, {QStringLiteral("networks"), networks}})
            .toJson());
}

void DelegateFixture::setWorldText(const QByteArray &text)
{
    QFile file(worldPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write the world file");
}

void DelegateFixture::settle()
{
    // Answers come from the event loop in steps (the driver's, then a check's), so a few quiet
    // rounds in a row tell that nothing more is on its way.
    QDeadlineTimer limit(10'000);
    int quietRounds = 0;
    while (quietRounds < 5 && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One busy round sets the count back to 0: after four idle rounds and a busy one, five
        // more idle rounds are needed.
        quietRounds = delegate.networkService().isIdle() ? quietRounds + 1 : 0;
    }
    if (limit.hasExpired())
        qFatal("the driver's worker did not settle within 10 s");
}

QList<SingleNetwork> DelegateFixture::scan()
{
    std::optional<QList<SingleNetwork>> scanned;
    // The callback writes to a local by reference, so settle() must run before this returns. An
    // empty list counts as an answer; only a callback that never ran is fatal.
    delegate.scanNetwork([&](QList<SingleNetwork> networks) { scanned = std::move(networks); });
    settle();
    if (!scanned)
        qFatal("the scan was not answered");
    return *scanned;
}

void DelegateFixture::pass(double seconds)
{
    constexpr double step = 0.1;
    settle();
    // Half a step of slack absorbs rounding: ten additions of 0.1 give just under 1, so without it
    // pass(1) would run an eleventh, tiny step.
    for (double passed = 0; passed + step / 2 < seconds; passed += step) {
        runLoop.advance(std::min(step, seconds - passed));
        settle();
    }
}
