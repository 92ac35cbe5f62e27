// The import path without the user: the fuzzer's bytes become a file that
// the stand-in host imports through the module, selectors 1 to 4.
#include <cstddef>
#include <cstdint>

#include "HostInvariants.h"
#include "PluginHost.h"
#include "TemporaryFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    keepModuleLoaded(FITS_MODULE_PATH);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TemporaryFile file(data, size);
    PluginHost host(FITS_MODULE_PATH);
    host.importFile(file.path());
    requireNothingLeftBehind(host);
    return 0;
}
