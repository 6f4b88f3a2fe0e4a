// The driver contract on top of the simulated radio.
#include "SimulatedRadio.h"

using DriverRadio = SimulatedRadio;

#include "Drivers/DriverEntryPoints.h"
