#include "PropertyList.h"

#include <functional>
#include <iterator>

#include "ByteWriter.h"
#include "ModuleIdentity.h"

namespace {

// Ties the property list to its terminology and identifies the module to
// the host's scripting; generated once, used nowhere else.
constexpr char moduleUniqueId[] = "8d3f52a6-1c7b-4e09-b6a4-37e2c95f0d18";
constexpr uint32_t noEvent = 0x6E756C6C;  // 'null'
constexpr uint32_t unlimitedBytes = 0x7FFFFFFF;
constexpr uint16_t unlimitedPixels = 0x7FFF;
constexpr size_t linkLength = 56;

struct Property {
    char key[5];
    std::function<void(ByteWriter&)> write;
};

void writeExtensions(ByteWriter& data)
{
    // Four characters each, padded with a space, in reading order.
    data.text("FITS");
    data.text("FIT ");
    data.text("FTS ");
}

const Property properties[] = {
    {"kind", [](ByteWriter& data) { data.fourCharCode("4KVF"); }},  // a file-format plug-in
    {"name",
     [](ByteWriter& data) {
         data.pascalText(moduleDisplayName);
         data.u8(0);
     }},
    {"vers", [](ByteWriter& data) { data.u32(0x00010000); }},
    {"wx86",
     [](ByteWriter& data) {
         data.text("PluginMain");
         data.zeros(2);
     }},
    {"hstm",
     [](ByteWriter& data) {
         data.u32(0);
         data.u32(terminologyClassCode);
         data.u32(noEvent);
         data.u16(terminologyId);
         data.text(moduleUniqueId);
         data.zeros(linkLength - data.size());
     }},
    {"mode",
     [](ByteWriter& data) {
         data.u8(0xFF);
         data.u8(0xC0);
         data.zeros(2);
     }},
    {"enbl",
     [](ByteWriter& data) {
         data.text("true");
         data.zeros(4);
     }},
    {"ms32",
     [](ByteWriter& data) {
         data.u32(unlimitedBytes);
         data.u32(unlimitedBytes);
     }},
    {"mxsz",
     [](ByteWriter& data) {
         data.u16(unlimitedPixels);
         data.u16(unlimitedPixels);
     }},
    {"mxch",
     [](ByteWriter& data) {
         // Most channels per image mode: one for the first, 24 for the other eleven.
         data.u16(1);
         for (int mode = 0; mode < 11; ++mode)
             data.u16(24);
     }},
    {"fmTC",
     [](ByteWriter& data) {
         data.fourCharCode("FITS");  // file type
         data.fourCharCode("4KVX");  // creator
     }},
    {"RdEx", writeExtensions},
    {"fftE", writeExtensions},
    {"fmtf", [](ByteWriter& data) { data.u32(0x66); }},
    {"fmip", [](ByteWriter& data) { data.u32(0); }},
};

}  // namespace

std::vector<uint8_t> propertyListBytes()
{
    ByteWriter list;
    list.u16(1);
    list.u32(0);  // list version
    list.u32(static_cast<uint32_t>(std::size(properties)));
    for (const Property& property : properties) {
        ByteWriter data;
        property.write(data);
        list.fourCharCode("4KVX");  // vendor
        list.fourCharCode(property.key);
        list.u32(0);  // property id
        list.u32(static_cast<uint32_t>(data.size()));
        // The padding rounds up the data's own length; the 10-byte header
        // leaves the properties themselves off any 4-byte boundary.
        data.padTo(4);
        list.append(data.bytes());
    }
    return list.bytes();
}
