// Names by which the host and the user know the module, shared by its
// resources.
#pragma once

#include <cstdint>

#include "ModuleVersion.h"

inline constexpr char moduleDisplayName[] = "FITS Veyrant";
// The module's file, as its version record names it.
inline constexpr char moduleFileName[] = "FitsFormat.kvf";

// The ids under which the module files its resources.
inline constexpr int propertyListId = 16000;
inline constexpr int terminologyId = 16000;

// The terminology's class, which the property list's terminology link names.
inline constexpr uint32_t terminologyClassCode = 0x74657850;
