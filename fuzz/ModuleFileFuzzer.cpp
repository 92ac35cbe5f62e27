// Bytes taken as a module file and read as the host reads one: its ELF
// sections and resource archive, its property list, its bitmaps, and each
// of its dialogs built into items and a window, painted, and ended by a
// user who presses OK at once. Damage in the file may cost a
// ModuleFileError or a dialog that is not shown; anything else is a finding.
#include <cstddef>
#include <cstdint>

#include "BitmapResource.h"
#include "ModuleFileError.h"
#include "ModuleResourceArchive.h"
#include "ModuleResources.h"
#include "PluginProperties.h"
#include "StandInDialogs.h"

namespace {

template <typename Read>
void refusedOrRead(Read read)
{
    try {
        read();
    } catch (const ModuleFileError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StandInDialogs dialogs;
    refusedOrRead([&] { dialogs.resources = ModuleResources::fromFileImage(data, size); });
    refusedOrRead([&] { pluginPropertiesOf(dialogs.resources); });
    for (const ModuleResource& resource : dialogs.resources.all()) {
        switch (resource.type) {
        case propertyListType: refusedOrRead([&] { parsePluginProperties(resource.data); }); break;
        case bitmapType: refusedOrRead([&] { parseBitmapResource(resource.id, resource.data); }); break;
        case dialogType: dialogs.runModal(dialogs.pluginReference(), "fuzz", resource.id, 0, nullptr); break;
        default: break;
        }
    }
    return 0;
}
