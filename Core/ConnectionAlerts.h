#pragma once

#include "Platform/AlertRequest.h"

// The alerts of a join, automatic or by hand: the spinning progress alert and the outcome alert.
class ConnectionAlerts
{
public:
    // Button-less, with the indicator at its place in the alert.
    static AlertRequest progress(const QString &title);
    // Titled with the connection status, with one button.
    static AlertRequest outcome(const char *messageKey, const char *buttonKey);
};
