// The driver contract on top of iwd.
#include "IwdRadio.h"

using DriverRadio = IwdRadio;

#include "Drivers/DriverEntryPoints.h"
