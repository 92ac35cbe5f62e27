// kvf-resources ARCHIVE: writes the module's resources into one archive
// file, which the ELF module build embeds in the module's resource section.
// kvf-resources --script SCRIPT VERSION: writes them as a Windows resource
// script with the files it names, for the Windows module build, with the
// module file's version record for VERSION.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AboutBitmap.h"
#include "DialogTemplateWriter.h"
#include "DialogTemplates.h"
#include "ModuleIdentity.h"
#include "ModuleResourceArchive.h"
#include "PropertyList.h"
#include "ResourceArchive.h"
#include "ResourceScript.h"
#include "StringTable.h"
#include "Terminology.h"

namespace {

// The archive's side of the resources: each one bytes under a type code.
class ArchiveWriter {
public:
    void addData(uint32_t type, int id, std::vector<uint8_t> bytes) { archive.add(type, id, std::move(bytes)); }
    void addBitmap(int id, std::vector<uint8_t> dib) { archive.add(bitmapType, id, std::move(dib)); }
    void addDialog(const DialogTemplate& dialog)
    {
        archive.add(dialogType, dialog.resourceId, dialogTemplateBytes(dialog));
    }
    void addString(int id, const std::string& text) { archive.add(stringType, id, {text.begin(), text.end()}); }

    ResourceArchive archive;
};

// Every resource the module carries, each named once, for either writer.
template <typename Writer>
void addModuleResources(Writer& writer)
{
    writer.addData(propertyListType, propertyListId, propertyListBytes());
    writer.addData(terminologyType, terminologyId, terminologyBytes());
    writer.addBitmap(aboutBitmapId, aboutBitmapBytes());
    for (const DialogTemplate& dialog : dialogTemplates())
        writer.addDialog(dialog);
    for (const StringResource& string : moduleStrings())
        writer.addString(string.id, string.text);
}

void writeFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool script = argc == 4 && std::strcmp(argv[1], "--script") == 0;
    if (argc != 2 && !script) {
        std::fputs("usage: kvf-resources ARCHIVE\n       kvf-resources --script SCRIPT VERSION\n", stderr);
        return 2;
    }
    std::vector<std::string> written;
    try {
        if (script) {
            const std::string path = argv[2];
            ResourceScript resources(path.substr(0, path.rfind('.')));
            addModuleResources(resources);
            resources.addVersion(argv[3]);
            for (const ScriptFile& file : resources.files()) {
                written.push_back(file.path);
                writeFile(file.path, file.bytes.data(), file.bytes.size());
            }
            const std::string text = resources.text();
            written.push_back(path);
            writeFile(path, text.data(), text.size());
        } else {
            ArchiveWriter writer;
            addModuleResources(writer);
            std::vector<uint8_t> bytes = writer.archive.bytes();
            written.push_back(argv[1]);
            writeFile(argv[1], bytes.data(), bytes.size());
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kvf-resources: %s\n", error.what());
        for (const std::string& path : written)
            std::remove(path.c_str());
        return 1;
    }
}
