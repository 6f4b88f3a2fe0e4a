#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a beacon's or probe response's information elements say about the network, read with
// every length checked: the bytes come from the air.
class InformationElements
{
public:
    // elements: the element bytes; privacy: the capability field's privacy bit.
    static InformationElements parse(const QByteArray &elements, bool privacy);

    QByteArray ssid;
    // As iwd names network types: "open", "wep", "psk" or "8021x".
    QString type;
    bool wpaOnly = false;
    // The RSN (else WPA) element's key management suites: "PSK", "SAE", "802.1X",
    // "SUITE-B-192", "OWE".
    QStringList keyManagement;
};
