// The module's plug-in property list (PIPL 16000): what the host learns
// about the module before it loads any of its code.
#pragma once

#include <cstdint>
#include <vector>

// Header, then each property with its data padded to 4 bytes.
std::vector<uint8_t> propertyListBytes();
