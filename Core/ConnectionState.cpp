/*
 * Stores the shared connection state and emits changed() only when a value differs, after the new
 * values are in place, so that listeners never read a half-updated network.
 */
#include "Core/ConnectionState.h"

void ConnectionState::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit changed();
}

void ConnectionState::setNetwork(const std::optional<QString> &name, const std::optional<QString> &mac)
{
    // Upper-cased before comparing, so the same address in other letter case emits nothing.
    const std::optional<QString> upper = mac ? std::optional<QString>(mac->toUpper()) : std::nullopt;
    if (name == m_name && upper == m_mac)
        return;
    m_name = name;
    m_mac = upper;
    emit changed();
}

bool ConnectionState::isJoined(const QString &mac) const
{
    return m_mac && !m_mac->isEmpty() && m_mac->compare(mac, Qt::CaseInsensitive) == 0;
}
