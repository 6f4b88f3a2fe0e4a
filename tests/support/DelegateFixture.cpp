#include "support/DelegateFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

DelegateFixture::DelegateFixture()
    : delegate(PlatformServices{runLoop,
                                store,
                                alerts,
                                reachability,
                                sounds,
                                urlOpener,
                                applicationExit,
                                accelerometer,
                                analytics,
                                database.directory(),
                                QStringLiteral(ZORVI_SIM_DRIVER),
                                {QStringLiteral(ZORVI_SOUNDS_DIR)}})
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
    qunsetenv("ZORVI_SIM_WORLD");
    qunsetenv("ZORVI_SIM_STATE");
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
