/*
 * Builds the resource script as text, along with the data files it names. Data, bitmaps, dialogs
 * and the version record are appended to resources_ in the order of the calls, and data and
 * bitmaps also leave their bytes in files_; strings wait in strings_ until text() puts them in one
 * table at the end. Nothing is written to disk here: the caller stores both the files and the
 * text, and the script names each file by the path kept in files_.
 */
#include "ResourceScript.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "ByteWriter.h"
#include "DialogControls.h"
#include "ModuleIdentity.h"

namespace {

constexpr uint32_t bitmapFileHeaderSize = 14;
constexpr uint32_t bitmapInfoHeaderSize = 40;
// Version records of 32-bit Windows for a DLL, in US English, Unicode.
constexpr char versionFileOs[] = "0x40004";  // VOS_NT_WINDOWS32
constexpr char versionFileTypeDll[] = "0x2";
// The block's name and the translation value state the same pair and must change together: 0409 is
// the language 0x409, and 04B0 is 1200 in hexadecimal.
constexpr char translationBlock[] = "040904B0";
constexpr char translationValue[] = "0x409, 1200";

std::string hex(uint32_t value)
{
    // Room for the two characters of the prefix, eight digits and the terminator.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// A quoted text as the resource compiler reads it: quotes doubled, the
// backslash and the line break escaped. Other control characters have no
// spelling there.
std::string quoted(const std::string& text)
{
    std::string script = "\"";
    for (char c : text) {
        if (c == '"')
            script += "\"\"";
        else if (c == '\\')
            script += "\\\\";
        else if (c == '\n')
            script += "\\n";
        else if (static_cast<unsigned char>(c) < 0x20)
            throw std::invalid_argument("a control character in a resource text: " + text);
        else
            script += c;
    }
    return script + "\"";
}

std::string typeName(uint32_t type)
{
    std::string name;
    // The highest byte comes first, so 0x74657850 gives the name texP.
    for (int shift = 24; shift >= 0; shift -= 8)
        name += static_cast<char>(type >> shift & 0xFF);
    return name;
}

}  // namespace

ResourceScript::ResourceScript(std::string dataPath) : dataPath_(std::move(dataPath)) {}

void ResourceScript::addData(uint32_t type, int id, std::vector<uint8_t> bytes)
{
    std::string name = typeName(type);
    // The path holds the type but not the id, so it is unique only while each type is added once.
    std::string path = dataPath_ + "." + name;
    resources_ += std::to_string(id) + " " + name + " " + quoted(path) + "\n";
    files_.push_back({path, std::move(bytes)});
}

void ResourceScript::addBitmap(int id, const std::vector<uint8_t>& dib)
{
    // A bitmap file is the bitmap behind a file header, which the resource
    // compiler takes off again.
    ByteWriter file;
    file.text("BM");
    // The size of the whole file, header included: a 600 by 400 picture of 24 bits takes 40 + 400
    // * 1800 = 720040 bytes, so 720054 is written.
    file.u32(bitmapFileHeaderSize + static_cast<uint32_t>(dib.size()));
    file.u32(0);
    // The pixels start at byte 54, which holds for a bitmap without a colour table between its
    // header and its pixels, such as a 24-bit one.
    file.u32(bitmapFileHeaderSize + bitmapInfoHeaderSize);
    file.append(dib);
    std::string path = dataPath_ + "." + std::to_string(id) + ".bmp";
    resources_ += std::to_string(id) + " BITMAP " + quoted(path) + "\n";
    files_.push_back({path, file.bytes()});
}

void ResourceScript::addDialog(const DialogTemplate& dialog)
{
    std::string& out = resources_;
    out += std::to_string(dialog.resourceId) + " DIALOGEX 0, 0, " + std::to_string(dialog.width) + ", " +
           std::to_string(dialog.height) + "\n";
    out += "STYLE " + hex(dialogStyleOf(dialog)) + "\n";
    if (dialog.captioned)
        out += "CAPTION \"\"\n";
    out += "FONT " + std::to_string(dialog.fontSize) + ", " + quoted(dialog.fontName) + "\n";
    out += "BEGIN\n";
    const ItemTemplate* previous = nullptr;
    for (size_t i = 0; i < dialog.itemCount; ++i) {
        const ItemTemplate& item = dialog.items[i];
        // A picture's bitmap number stays unquoted, so that the resource compiler takes it for a
        // resource id and not for a text.
        std::string text = item.kind == ItemKind::picture ? std::to_string(item.bitmap) : quoted(item.text);
        out += "    CONTROL " + text + ", " + std::to_string(item.number) + ", " +
               quoted(controlFor(item.kind).windowClass) + ", " + hex(controlStyleOf(previous, item)) + ", " + std::to_string(item.x) + ", " + std::to_string(item.y) + ", " +
               std::to_string(item.width) + ", " + std::to_string(item.height) + "\n";
        // controlStyleOf finds the start of a group by comparing neighbours, so the items have to
        // be visited in table order.
        previous = &item;
    }
    out += "END\n";
}

void ResourceScript::addString(int id, const std::string& text)
{
    // The text is not checked here; a control character in it makes quoted() throw only when
    // text() runs.
    strings_.emplace_back(id, text);
}

void ResourceScript::addVersion(const std::string& version)
{
    unsigned major = 0, minor = 0, patch = 0;
    char rest = 0;
    // The final %c catches whatever follows the third number: 1.2.3 converts three fields and
    // passes, while 1.2.3b converts four and 1.2 only two, and both throw.
    if (std::sscanf(version.c_str(), "%u.%u.%u%c", &major, &minor, &patch, &rest) != 3)
        throw std::invalid_argument("a version of three numbers, not " + version);
    // The version record takes four numbers, so 1.2.3 becomes 1,2,3,0.
    std::string numbers =
        std::to_string(major) + "," + std::to_string(minor) + "," + std::to_string(patch) + ",0";
    std::string& out = resources_;
    out += "1 VERSIONINFO\n";
    out += "FILEVERSION " + numbers + "\nPRODUCTVERSION " + numbers + "\n";
    out += std::string("FILEOS ") + versionFileOs + "\nFILETYPE " + versionFileTypeDll + "\n";
    out += "BEGIN\n    BLOCK \"StringFileInfo\"\n    BEGIN\n";
    out += std::string("        BLOCK \"") + translationBlock + "\"\n        BEGIN\n";
    const std::pair<const char*, std::string> values[] = {
        {"FileDescription", std::string(moduleDisplayName) + " file-format plug-in"},
        {"FileVersion", version},
        {"InternalName", moduleFileName},
        {"OriginalFilename", moduleFileName},
        {"ProductName", moduleDisplayName},
        {"ProductVersion", version},
    };
    for (const auto& [key, value] : values)
        out += std::string("            VALUE \"") + key + "\", " + quoted(value) + "\n";
    out += "        END\n    END\n";
    out += std::string("    BLOCK \"VarFileInfo\"\n    BEGIN\n        VALUE \"Translation\", ") + translationValue +
           "\n    END\nEND\n";
}

std::string ResourceScript::text() const
{
    std::string script = "// The module's resources, written by kvf-resources from its tables.\n";
    script += resources_;
    if (!strings_.empty()) {
        script += "STRINGTABLE\nBEGIN\n";
        for (const auto& [id, text] : strings_)
            script += "    " + std::to_string(id) + ", " + quoted(text) + "\n";
        script += "END\n";
    }
    return script;
}
