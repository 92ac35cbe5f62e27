// Dialog resources: extended dialog templates (DIALOGEX), whose controls
// stand for the item kinds as DialogResourceFormat.h says.
#include "DialogResource.h"

#include <cctype>
#include <string>
#include <utility>

#include "ByteReader.h"
#include "DialogResourceChecks.h"
#include "ModuleFileError.h"

namespace dt = dialog_template;

namespace {

// A template's name or number: none, a number behind 0xFFFF, or a text.
struct NameOrNumber {
    // With isNumber set, number holds the value and text stays empty; a field the template leaves
    // out keeps all three defaults.
    bool isNumber = false;
    uint16_t number = 0;
    std::string text;
};

// UTF-16 up to its terminator, as 8-bit text; a character beyond Latin-1,
// which 8-bit item texts cannot hold, becomes '?'.
std::string wideText(ByteReader& reader)
{
    std::string text;
    for (uint16_t c = reader.u16(); c != 0; c = reader.u16())
        text += c <= 0xFF ? static_cast<char>(c) : '?';
    return text;
}

// The first 16-bit unit decides the form: zero ends the field at once, the number mark is followed
// by one more unit, and anything else is already the first character of a text. The units 0x004F,
// 0x004B, 0 give the text "OK".
NameOrNumber nameOrNumber(ByteReader& reader)
{
    NameOrNumber value;
    uint16_t first = reader.u16();
    if (first == dt::numberMark) {
        value.isNumber = true;
        value.number = reader.u16();
    } else if (first != 0) {
        value.text = first <= 0xFF ? std::string(1, static_cast<char>(first)) : std::string("?");
        value.text += wideText(reader);
    }
    return value;
}

// At offset 10 this skips (4 - 2) % 4 = 2 bytes; the outer remainder turns the 4 of an already
// aligned offset into 0.
void alignTo4(ByteReader& reader)
{
    reader.skip((4 - reader.offset() % 4) % 4);
}

// Going through int16_t keeps the sign: 0xFFFF comes out as -1 rather than 65535, so a negative
// size can be told from a large one.
int32_t signed16(ByteReader& reader)
{
    return static_cast<int16_t>(reader.u16());
}

bool sameClass(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // The casts are needed because std::tolower is undefined for negative values other than EOF,
    // and a char above 0x7F may be negative.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Turns both spellings of a class into a name, so that the parser compares names alone. An ordinal
// missing from the table, say 153, becomes "#153" and stays readable in the error message.
std::string className(const NameOrNumber& windowClass)
{
    if (!windowClass.isNumber)
        return windowClass.text;
    for (const dt::PredefinedClass& predefined : dt::predefinedClasses)
        if (predefined.ordinal == windowClass.number)
            return predefined.name;
    return "#" + std::to_string(windowClass.number);
}

}  // namespace

// The template has no field offsets, so it is read strictly front to back, and unused fields are
// still read to reach the next one.
DialogResource parseDialogResource(int32_t resourceId, const ResourceBytes& bytes)
{
    const std::string name = "dialog resource " + std::to_string(resourceId);
    ByteReader reader(bytes.data(), bytes.size(), name);
    if (reader.u16() != dt::extendedVersion || reader.u16() != dt::extendedSignature)
        throw ModuleFileError(name + " is not an extended dialog template");
    reader.u32();  // help id
    reader.u32();  // extended style
    const uint32_t style = reader.u32();
    const uint16_t count = reader.u16();
    DialogResource dialog;
    dialog.resourceId = resourceId;
    // Compared with the whole mask, since a style may carry only some of the caption's bits.
    dialog.captioned = (style & dt::caption) == dt::caption;
    reader.u16();  // x and y: where the dialog opens is the manager's choice
    reader.u16();
    dialog.width = signed16(reader);
    dialog.height = signed16(reader);
    requireSize(dialog.width, dialog.height, name);
    requireOnScreen(dialog, name);
    requireItemCount(count, name);
    nameOrNumber(reader);  // menu
    nameOrNumber(reader);  // window class
    wideText(reader);      // title, which the module sets
    if ((style & dt::setFont) == 0)
        throw ModuleFileError(name + " names no font");
    dialog.fontSize = reader.u16();
    reader.u16();  // weight, italic and character set
    reader.u16();
    dialog.fontName = wideText(reader);

    for (uint16_t i = 0; i < count; ++i) {
        alignTo4(reader);
        reader.u32();  // help id
        reader.u32();  // extended style
        const uint32_t itemStyle = reader.u32();
        ItemResource item;
        item.x = signed16(reader);
        item.y = signed16(reader);
        item.width = signed16(reader);
        item.height = signed16(reader);
        item.number = static_cast<int32_t>(reader.u32());
        const std::string itemName = name + ", item " + std::to_string(item.number);
        requireSize(item.width, item.height, itemName);
        requireWithin(item, dialog, itemName);
        const std::string windowClass = className(nameOrNumber(reader));
        const NameOrNumber text = nameOrNumber(reader);
        // The inner call reads the byte count first, then that many bytes are passed over.
        reader.skip(reader.u16());  // creation data

        // Class and masked style bits must both match; the loop runs on, so the last match in the
        // table wins.
        const ItemControl* control = nullptr;
        for (const ItemControl& candidate : dt::itemControls)
            if (sameClass(candidate.windowClass, windowClass) &&
                (itemStyle & candidate.kindMask) == (candidate.style & candidate.kindMask))
                control = &candidate;
        if (control == nullptr)
            throw ModuleFileError(itemName + " is a control of class " + windowClass + " and style " +
                                  std::to_string(itemStyle) + ", which is no item kind");
        item.kind = control->kind;
        if (item.kind == ItemKind::picture) {
            if (!text.isNumber)
                throw ModuleFileError(itemName + " shows no bitmap resource");
            item.bitmap = text.number;
        } else {
            // Stays empty when the template gives a number instead of a text.
            item.text = text.text;
        }
        dialog.items.push_back(std::move(item));
    }
    if (reader.remaining() != 0)
        throw ModuleFileError(name + " goes on for " + std::to_string(reader.remaining()) +
                              " bytes after its last item");
    return dialog;
}
