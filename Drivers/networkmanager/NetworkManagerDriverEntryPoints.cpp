// The driver contract on top of NetworkManager.
#include "NetworkManagerRadio.h"

using DriverRadio = NetworkManagerRadio;

#include "Drivers/DriverEntryPoints.h"
