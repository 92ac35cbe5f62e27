// Translation of the suite broker's 32-bit error codes into host results.
#pragma once

#include <cstdint>

#include "HostSuites.h"

// The host result for a broker error; codes the table does not hold map to -50.
int16_t resultForBrokerError(BrokerError code);
