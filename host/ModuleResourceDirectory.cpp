/*
 * Copies a loaded module's resources out through the system's calls into records keyed by type and
 * number. resourcesOf goes through the kinds in table order, has collectNumber gather the numbers
 * of one kind, then fetches the bytes of each with resourceBytes. String tables are taken apart by
 * addStrings, which makes a record of each string that is not empty; the other kinds become one
 * record per resource.
 */
#include "ModuleResourceDirectory.h"

#include <string>

#include "ModuleFileError.h"
#include "ModuleResourceArchive.h"
#include "Win32Error.h"

namespace {

// A string table resource holds 16 strings, block n the numbers from
// (n - 1) * 16, each a 16-bit length and that many UTF-16 characters.
constexpr int stringsPerBlock = 16;

struct ResourceKind {
    uint32_t type;
    LPCSTR windowsType;
};

const ResourceKind kinds[] = {
    {propertyListType, "PIPL"}, {terminologyType, "AETE"}, {bitmapType, RT_BITMAP},
    {dialogType, RT_DIALOG},    {stringType, RT_STRING},
};

BOOL CALLBACK collectNumber(HMODULE, LPCSTR, LPSTR name, LONG_PTR numbers)
{
    // A numbered resource carries its number in the pointer itself; other names point to text and
    // are passed over.
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<WORD>*>(numbers)->push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

std::vector<uint8_t> resourceBytes(HMODULE module, LPCSTR type, WORD number)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(number), type);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const uint8_t* bytes = loaded != nullptr ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (bytes == nullptr)
        throw ModuleFileError("cannot read resource " + std::to_string(number) + ": " + lastErrorText());
    // A copy, since the mapped bytes go when the ModuleResources constructor frees the module.
    return {bytes, bytes + SizeofResource(module, found)};
}

void addStrings(const std::vector<uint8_t>& block, WORD blockNumber, std::vector<ModuleResource>& resources)
{
    size_t at = 0;
    for (int i = 0; i < stringsPerBlock; ++i) {
        // The checks keep at within the block, so the subtraction cannot wrap.
        if (block.size() - at < 2)
            throw ModuleFileError("string table " + std::to_string(blockNumber) + " ends early");
        size_t length = block[at] | block[at + 1] << 8;
        at += 2;
        if ((block.size() - at) / 2 < length)
            throw ModuleFileError("string table " + std::to_string(blockNumber) + " ends inside a string");
        // An unused number still takes up its length field, and i goes on counting, so later
        // strings keep their numbers.
        if (length == 0)
            continue;
        const auto* characters = reinterpret_cast<const wchar_t*>(block.data() + at);
        // The first call measures the converted text, the second fills it.
        int bytes = WideCharToMultiByte(CP_ACP, 0, characters, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        std::vector<uint8_t> text(static_cast<size_t>(bytes));
        WideCharToMultiByte(CP_ACP, 0, characters, static_cast<int>(length), reinterpret_cast<char*>(text.data()), bytes,
                            nullptr, nullptr);
        // The entry at i = 5 of block 3 gets the number (3 - 1) * 16 + 5 = 37.
        resources.push_back({stringType, (blockNumber - 1) * stringsPerBlock + i, std::move(text)});
        at += length * 2;
    }
}

}  // namespace

std::vector<ModuleResource> resourcesOf(HMODULE module)
{
    std::vector<ModuleResource> resources;
    for (const ResourceKind& kind : kinds) {
        std::vector<WORD> numbers;
        // A module without resources of the type answers failure.
        EnumResourceNamesA(module, kind.windowsType, collectNumber, reinterpret_cast<LONG_PTR>(&numbers));
        for (WORD number : numbers) {
            std::vector<uint8_t> bytes = resourceBytes(module, kind.windowsType, number);
            if (kind.type == stringType)
                addStrings(bytes, number, resources);
            else
                resources.push_back({kind.type, number, std::move(bytes)});
        }
    }
    return resources;
}
