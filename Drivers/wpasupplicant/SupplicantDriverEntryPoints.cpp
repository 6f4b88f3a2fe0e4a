// The driver contract on top of wpa_supplicant.
#include "SupplicantRadio.h"

using DriverRadio = SupplicantRadio;

#include "Drivers/DriverEntryPoints.h"
