/*
 * Turns the bytes of a module's property list into a PluginProperties without running any of the
 * module's code. One reader walks the list, and each property gets a second reader limited to its
 * own data, from which readProperty() picks the fields by key. Damage is reported by throwing
 * ModuleFileError, and a result is returned only when kind, name and entry point were all found.
 */
#include "PluginProperties.h"

#include <algorithm>
#include <cctype>

#include "ByteReader.h"
#include "ModuleFileError.h"
#include "ModuleResourceArchive.h"

namespace {

// The host's vendor code: properties of other vendors are walked over.
constexpr uint32_t hostVendor = fourCharCode("4KVX");
constexpr uint16_t listForm = 1;
constexpr uint32_t listVersion = 0;
constexpr size_t extensionWidth = 4;
// A list declares a few dozen small properties. A larger one is damage,
// and would cost the host the memory of every extension it claims.
constexpr size_t largestList = 64 << 10;

std::string upper(std::string text)
{
    // The lambda takes an unsigned char because toupper is undefined for the negative values a
    // plain char can give for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Unknown keys are ignored, so a list with further properties still parses. A repeated key
// overwrites the earlier value, except that extensions accumulate.
void readProperty(uint32_t key, ByteReader& data, PluginProperties& properties)
{
    switch (key) {
    case fourCharCode("kind"): properties.kind = data.u32(); break;
    case fourCharCode("name"): properties.name = data.text(data.u8()); break;
    case fourCharCode("vers"): properties.version = data.u32(); break;
    case fourCharCode("wx86"): {
        // The x86 entry point, zero-terminated within the data.
        std::string entry = data.text(data.remaining());
        size_t end = entry.find('\0');
        if (end == std::string::npos)
            throw ModuleFileError("the entry point name has no terminator");
        // Cuts at the first zero, so padding counted in the property's length stays out of the
        // name: "Main" followed by three zeros gives "Main".
        properties.entryPoint = entry.substr(0, end);
        break;
    }
    case fourCharCode("fmTC"): {
        // The file type, then the creator.
        properties.fileType = fourCharText(data.u32());
        // "FIT " is cut to three characters. For a text of spaces only, the search gives npos, and
        // npos + 1 wraps to 0, so the whole text is erased.
        properties.fileType.erase(properties.fileType.find_last_not_of(' ') + 1);
        break;
    }
    case fourCharCode("RdEx"):
        // Checked before any code is read: 12 bytes make three extensions, while 10 would leave
        // two bytes over.
        if (data.remaining() % extensionWidth != 0)
            throw ModuleFileError("extensions of " + std::to_string(data.remaining()) + " bytes, not whole codes");
        while (data.remaining() > 0) {
            std::string extension = data.text(extensionWidth);
            extension.erase(extension.find_last_not_of(' ') + 1);
            // Four spaces trim to nothing; kept, that entry would make readsExtension() accept a
            // file without an extension.
            if (!extension.empty())
                properties.extensions.push_back(extension);
        }
        break;
    default: break;
    }
}

}  // namespace

bool PluginProperties::readsExtension(const std::string& extension) const
{
    std::string wanted = upper(extension);
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const std::string& declared) { return upper(declared) == wanted; });
}

PluginProperties parsePluginProperties(const ResourceBytes& list)
{
    if (list.size() > largestList)
        throw ModuleFileError("property list of " + std::to_string(list.size()) + " bytes, more than the " +
                              std::to_string(largestList) + " a list may have");
    ByteReader reader(list.data(), list.size(), "property list");
    if (reader.u16() != listForm)
        throw ModuleFileError("property list of unknown form");
    uint32_t version = reader.u32();
    if (version != listVersion)
        throw ModuleFileError("property list of unknown version " + std::to_string(version));
    uint32_t count = reader.u32();

    PluginProperties properties;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t vendor = reader.u32();
        uint32_t key = reader.u32();
        reader.u32();  // property id
        uint32_t length = reader.u32();
        ByteReader data(reader.take(length), length, "property " + fourCharText(key));
        // Data is padded to a multiple of four bytes: length 5 skips 3. The outer remainder turns
        // the 4 that a length of 8 would give into 0.
        reader.skip((4 - length % 4) % 4);
        // Tested only after the property's data and padding are consumed, so an ignored property
        // still leaves the reader at the start of the next one.
        if (vendor == hostVendor)
            readProperty(key, data, properties);
    }
    if (reader.remaining() != 0)
        throw ModuleFileError("property list has " + std::to_string(reader.remaining()) +
                              " bytes after its last property");
    // The defaults stand for "not declared", so a property that is present but holds zero or an
    // empty text is refused like a missing one.
    if (properties.kind == 0 || properties.name.empty() || properties.entryPoint.empty())
        throw ModuleFileError("property list lacks the kind, name or entry point");
    return properties;
}

PluginProperties pluginPropertiesOf(const ModuleResources& resources)
{
    const ModuleResource* list = resources.first(propertyListType);
    if (list == nullptr)
        throw ModuleFileError(resources.hasSection() ? "no property list among its resources"
                                                     : "no property list: it carries no resources");
    return parsePluginProperties(list->data);
}

std::string describeKind(uint32_t kind)
{
    return kind == fileFormatKind ? fourCharText(kind) + " (file format)" : fourCharText(kind);
}

std::string fourCharText(uint32_t code)
{
    std::string text;
    // The high byte comes first, so 0x46495453 gives "FITS".
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char c = static_cast<unsigned char>(code >> shift);
        text += std::isprint(c) ? static_cast<char>(c) : '?';
    }
    return text;
}
