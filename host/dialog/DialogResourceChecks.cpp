/*
 * Rejects dialog sizes and layouts by comparison, throwing with the offending numbers in the
 * message and returning silently otherwise. The screen and containment tests set no lower bound on
 * width and height. Callers must therefore pass a size through requireSize first, which accepts
 * zero.
 */
#include "DialogResourceChecks.h"

#include "DialogUnits.h"
#include "ModuleFileError.h"

void requireSize(int32_t width, int32_t height, const std::string& what)
{
    if (width < 0 || height < 0)
        throw ModuleFileError(what + " has a negative size: " + std::to_string(width) + " x " +
                              std::to_string(height));
}

void requireOnScreen(const DialogResource& dialog, const std::string& name)
{
    // The template's size is in dialog units, so it is converted to pixels before comparing; a
    // dialog exactly as large as the screen passes.
    if (unitsToPixelsAcross(dialog.width) > screenWidth || unitsToPixelsDown(dialog.height) > screenHeight)
        throw ModuleFileError(name + " of " + std::to_string(dialog.width) + " x " + std::to_string(dialog.height) +
                              " units is larger than the screen of " + std::to_string(screenWidth) + " x " +
                              std::to_string(screenHeight) + " pixels");
}

void requireItemCount(size_t count, const std::string& name)
{
    if (count > largestItemCount)
        throw ModuleFileError(name + " has " + std::to_string(count) + " items, more than the " +
                              std::to_string(largestItemCount) + " a dialog may have");
}

void requireWithin(const ItemResource& item, const DialogResource& dialog, const std::string& itemName)
{
    // Touching the edge is allowed: x 10 plus width 40 gives 50, which fits a dialog 50 wide.
    if (item.x < 0 || item.y < 0 || item.x + item.width > dialog.width || item.y + item.height > dialog.height)
        throw ModuleFileError(itemName + " at " + std::to_string(item.x) + ", " + std::to_string(item.y) + ", " +
                              std::to_string(item.width) + " x " + std::to_string(item.height) +
                              " lies outside the dialog of " + std::to_string(dialog.width) + " x " +
                              std::to_string(dialog.height));
}
