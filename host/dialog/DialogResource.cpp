/*
 * Reads a dialog resource in a single pass: version and flags, the dialog's size and font, then
 * the counted items. Each part is checked as soon as it is read, and errors name the resource or
 * item concerned. The order of reads is the format itself, so a field added or skipped would shift
 * everything after it.
 */
#include "DialogResource.h"

#include <utility>

#include "ByteReader.h"
#include "DialogResourceChecks.h"
#include "ModuleFileError.h"

namespace {

int32_t signed16(ByteReader& reader)
{
    // The cast to 16 bits brings back the sign: 0xFFFF becomes -1, not 65535.
    return static_cast<int16_t>(reader.u16());
}

std::string pascalText(ByteReader& reader)
{
    // One length byte precedes the characters, so a text has at most 255 of them.
    return reader.text(reader.u8());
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
    // Checked before the items, whose positions are measured against this size.
    requireSize(dialog.width, dialog.height, name);
    requireOnScreen(dialog, name);
    dialog.fontSize = reader.u16();
    dialog.fontName = pascalText(reader);

    uint16_t count = reader.u16();
    // Refuses an excessive count before any item is read.
    requireItemCount(count, name);
    for (uint16_t i = 0; i < count; ++i) {
        ItemResource item;
        item.number = signed16(reader);
        const std::string itemName = name + ", item " + std::to_string(item.number);
        uint8_t kind = reader.u8();
        // Checked before the cast, so item.kind cannot hold a number above the last kind.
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
    // Leftover bytes mean that the count and the data disagree.
    if (reader.remaining() != 0)
        throw ModuleFileError(name + " goes on for " + std::to_string(reader.remaining()) +
                              " bytes after its last item");
    return dialog;
}
