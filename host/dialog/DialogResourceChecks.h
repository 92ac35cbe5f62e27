// The bounds every dialog resource is held to, whatever its platform's
// format: what the dialog manager makes from it must fit on the screen and
// stay within the dialog. Each throws ModuleFileError naming what fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "DialogResource.h"

void requireSize(int32_t width, int32_t height, const std::string& what);
// The window is made at this size, so it is bounded before anything is made.
void requireOnScreen(const DialogResource& dialog, const std::string& name);
void requireItemCount(size_t count, const std::string& name);
// An item outside its dialog could never be seen or clicked.
void requireWithin(const ItemResource& item, const DialogResource& dialog, const std::string& itemName);
