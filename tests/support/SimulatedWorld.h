#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

// The simulated radio's world and state files in a directory of their own, named to the radio
// through its environment while the fixture lives.
class SimulatedWorld
{
public:
    SimulatedWorld()
    {
        qputenv("ZORVI_SIM_WORLD", QFile::encodeName(worldPath()));
        qputenv("ZORVI_SIM_STATE", QFile::encodeName(statePath()));
        setWorld({});
    }
    ~SimulatedWorld()
    {
        qunsetenv("ZORVI_SIM_WORLD");
        qunsetenv("ZORVI_SIM_STATE");
    }
    SimulatedWorld(const SimulatedWorld &) = delete;
    SimulatedWorld &operator=(const SimulatedWorld &) = delete;

    // Writes the world file that the radio reads next.
    void setWorld(const QJsonArray &networks, const QString &scan = QStringLiteral("ok"))
    {
        setWorldText(
            QJsonDocument(QJsonObject{{QStringLiteral("scan"), scan}, {QStringLiteral("networks"), networks}})
                .toJson());
    }
    void setWorldText(const QByteArray &text)
    {
        QFile file(worldPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            qFatal("cannot write the world file");
    }

    QString worldPath() const { return m_directory.filePath(QStringLiteral("world.json")); }
    QString statePath() const { return m_directory.filePath(QStringLiteral("world.json.state")); }

    // The device's association as the radio last wrote it; empty when it wrote none.
    QJsonObject state() const
    {
        QFile file(statePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private:
    QTemporaryDir m_directory;
};
