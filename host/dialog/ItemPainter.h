// How the dialog manager draws an item by default, as a person sees it:
// buttons, texts, check boxes and radio buttons, sliders, lists and edits
// with their shown texts, group boxes, panes; disabled items greyed.
#pragma once

#include "DialogImage.h"
#include "DialogItem.h"
#include "Drawer.h"
#include "Palette.h"

struct ItemPainter {
    static constexpr Pixel dialogBackground = palette::face;
    static constexpr int32_t sliderThumbWidth = 8;

    // What clearRect fills an item's drawer with.
    static Pixel background(const DialogItem& item);
    static void drawDefault(DialogItem& item, Drawer& drawer);
    // Where the default drawing of an item may paint, in the window's
    // coordinates: its bounds, widened for a text too wide for them, so
    // that a person sees the whole text as the program set it.
    static LumoRect reach(const DialogItem& item);
    // The border that framed items have around their area, whoever draws inside.
    static void drawFrame(const DialogItem& item, DialogImage& window);
};
