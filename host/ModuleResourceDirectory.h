// The resources of a loaded Windows module, read through the system's
// resource calls and named as the ELF builds' resource archive names them:
// the property list and terminology under their own type names, the
// bitmaps, the dialog templates, and each string of the string tables as
// 8-bit text. Resources named by text rather than number are left out.
#pragma once

#include <windows.h>

#include <vector>

#include "ModuleResources.h"

// In the archive's order: by type, then by number.
std::vector<ModuleResource> resourcesOf(HMODULE module);
