#include "ModuleResources.h"

#include "ModuleFileError.h"
#include "ModuleResourceDirectory.h"
#include "Win32Error.h"

ModuleResources::ModuleResources(const std::string& path)
{
    // As data: the system maps the file's resources and runs none of its code.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr)
        throw ModuleFileError("not a Windows module: " + lastErrorText());
    try {
        resources_ = resourcesOf(module);
    } catch (...) {
        FreeLibrary(module);
        throw;
    }
    FreeLibrary(module);
    hasSection_ = !resources_.empty();
}
