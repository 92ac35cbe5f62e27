// The module's scripting terminology (AETE 16000): one suite with the class
// that the property list's terminology link names.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> terminologyBytes();
