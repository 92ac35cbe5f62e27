// The resource archive, built by kvf-resources, placed in the module file
// as a section without the alloc flag: the loader never maps it, and the
// host reads it from the file before it loads any code.
#include "ModuleResourceArchive.h"

asm(".pushsection " MODULE_RESOURCE_SECTION ", \"\", @progbits\n"
    ".p2align 2\n"
    ".incbin \"" RESOURCE_ARCHIVE_PATH "\"\n"
    ".popsection\n");
