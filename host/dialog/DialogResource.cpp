#include "DialogResource.h"

#include <utility>

#include "ByteReader.h"
#include "DialogUnits.h"
#include "ModuleFileError.h"

namespace {

int32_t signed16(ByteReader& reader)
{
    return static_cast<int16_t>(reader.u16());
}

std::string pascalText(ByteReader& reader)
{
    return reader.text(reader.u8());
}

void requireSize(int32_t width, int32_t height, const std::string& what)
{
    if (width < 0 || height < 0)
        throw ModuleFileError(what + " has a negative size: " + std::to_string(width) + " x " +
                              std::to_string(height));
}

// The window is made at this size, so it is bounded before anything is made.
void requireOnScreen(const DialogResource& dialog, const std::string& name)
{
    if (unitsToPixelsAcross(dialog.width) > screenWidth || unitsToPixelsDown(dialog.height) > screenHeight)
        throw ModuleFileError(name + " of " + std::to_string(dialog.width) + " x " + std::to_string(dialog.height) +
                              " units is larger than the screen of " + std::to_string(screenWidth) + " x " +
                              std::to_string(screenHeight) + " pixels");
}

// An item outside its dialog could never be seen or clicked.
void requireWithin(const ItemResource& item, const DialogResource& dialog, const std::string& itemName)
{
    if (item.x < 0 || item.y < 0 || item.x + item.width > dialog.width || item.y + item.height > dialog.height)
        throw ModuleFileError(itemName + " at " + std::to_string(item.x) + ", " + std::to_string(item.y) + ", " +
                              std::to_string(item.width) + " x " + std::to_string(item.height) +
                              " lies outside the dialog of " + std::to_string(dialog.width) + " x " +
                              std::to_string(dialog.height));
}

}  // namespace

DialogResource parseDialogResource(int32_t resourceId, const ResourceBytes& bytes)
{
    const std::string name = "dialog resource " + std::to_string(resourceId);
    ByteReader reader(bytes.data(), bytes.size(), name);
    uint16_t version = reader.u16();
    if (version != dialogResourceVersion)
        throw ModuleFileError(name + " of unknown version " + std::to_string(version));
    uint16_t flags = reader.u16();
    if ((flags & ~dialogCaptioned) != 0)
        throw ModuleFileError(name + " has unknown flags " + std::to_string(flags));

    DialogResource dialog;
    dialog.resourceId = resourceId;
    dialog.captioned = (flags & dialogCaptioned) != 0;
    dialog.width = signed16(reader);
    dialog.height = signed16(reader);
    requireSize(dialog.width, dialog.height, name);
    requireOnScreen(dialog, name);
    dialog.fontSize = reader.u16();
    dialog.fontName = pascalText(reader);

    uint16_t count = reader.u16();
    if (count > largestItemCount)
        throw ModuleFileError(name + " has " + std::to_string(count) + " items, more than the " +
                              std::to_string(largestItemCount) + " a dialog may have");
    for (uint16_t i = 0; i < count; ++i) {
        ItemResource item;
        item.number = signed16(reader);
        const std::string itemName = name + ", item " + std::to_string(item.number);
        uint8_t kind = reader.u8();
        if (kind > static_cast<uint8_t>(lastItemKind))
            throw ModuleFileError(itemName + " is of unknown kind " + std::to_string(kind));
        item.kind = static_cast<ItemKind>(kind);
        item.x = signed16(reader);
        item.y = signed16(reader);
        item.width = signed16(reader);
        item.height = signed16(reader);
        requireSize(item.width, item.height, itemName);
        requireWithin(item, dialog, itemName);
        item.bitmap = signed16(reader);
        item.text = pascalText(reader);
        dialog.items.push_back(std::move(item));
    }
    if (reader.remaining() != 0)
        throw ModuleFileError(name + " goes on for " + std::to_string(reader.remaining()) +
                              " bytes after its last item");
    return dialog;
}
