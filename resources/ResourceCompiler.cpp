// kvf-resources ARCHIVE: writes the module's resources into one archive
// file, which the module build embeds in the module's resource section.
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AboutBitmap.h"
#include "DialogResourceWriter.h"
#include "DialogTemplates.h"
#include "ModuleIdentity.h"
#include "ModuleResourceArchive.h"
#include "PropertyList.h"
#include "ResourceArchive.h"
#include "StringTable.h"
#include "Terminology.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: kvf-resources ARCHIVE\n", stderr);
        return 2;
    }
    try {
        ResourceArchive archive;
        archive.add(propertyListType, propertyListId, propertyListBytes());
        archive.add(terminologyType, terminologyId, terminologyBytes());
        archive.add(bitmapType, aboutBitmapId, aboutBitmapBytes());
        for (const DialogTemplate& dialog : dialogTemplates())
            archive.add(dialogType, dialog.resourceId, dialogResourceBytes(dialog));
        for (const StringResource& string : moduleStrings())
            archive.add(stringType, string.id, {string.text.begin(), string.text.end()});

        std::vector<uint8_t> bytes = archive.bytes();
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kvf-resources: %s\n", error.what());
        std::remove(argv[1]);
        return 1;
    }
}
