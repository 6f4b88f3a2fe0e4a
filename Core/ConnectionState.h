#pragma once

#include <QObject>
#include <QString>

#include <optional>

// Whether the application has confirmed a working connection, and to which access point: the
// one state every screen shows, told to them whenever it changes.
class ConnectionState : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // "YES" or "NO".
    const QString &status() const { return m_status; }
    void setStatus(const QString &status);

    // The joined network's name; absent until a join first sets it, empty after a failure.
    const std::optional<QString> &name() const { return m_name; }
    // Its MAC address, upper-cased; absent whenever no access point is known to be joined.
    const std::optional<QString> &mac() const { return m_mac; }
    void setNetwork(const std::optional<QString> &name, const std::optional<QString> &mac);

    // Whether the access point of this MAC address (any letter case) is the joined one.
    bool isJoined(const QString &mac) const;

signals:
    void changed();

private:
    QString m_status = QStringLiteral("NO");
    std::optional<QString> m_name;
    std::optional<QString> m_mac;
};
