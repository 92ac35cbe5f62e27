// A drawer of the dialog manager: draws into an image within one rectangle
// of it (an item's area, or the whole image), in coordinates whose origin
// is the rectangle's top-left corner, clipped to the rectangle (or to a
// wider one) and to the image.
#pragma once

#include <cstdint>
#include <string_view>

#include "DialogImage.h"
#include "LumoSuites.h"

struct LumoDrawerRecord {};

class Drawer : public LumoDrawerRecord {
public:
    // area is in the target's coordinates; clearRect fills with background.
    Drawer(DialogImage& target, const LumoRect& area, Pixel background);
    // Draws in area's coordinates but may reach anywhere within reach, in
    // the target's coordinates.
    Drawer(DialogImage& target, const LumoRect& area, const LumoRect& reach, Pixel background);

    // The drawer's own rectangle: {0, 0, width, height}.
    LumoRect bounds() const;

    Pixel color = rgb(0, 0, 0);
    int32_t drawMode = lumoDrawModeNormal;

    void plot(int32_t x, int32_t y, Pixel value);
    void fillRect(const LumoRect& rect, Pixel value);
    void fillRect(const LumoRect& rect) { fillRect(rect, color); }
    void clearRect(const LumoRect& rect) { fillRect(rect, background_); }
    // Both end points are drawn.
    void drawLine(LumoPoint from, LumoPoint to, Pixel value);
    void drawLine(LumoPoint from, LumoPoint to) { drawLine(from, to, color); }
    // One line per '\n'; at is the top-left corner of the first line.
    void drawText(std::string_view text, LumoPoint at, Pixel value);
    void drawText(std::string_view text, LumoPoint at) { drawText(text, at, color); }
    void drawImage(const DialogImage& image, LumoPoint at);

private:
    DialogImage& target_;
    LumoRect area_;
    LumoRect clip_;  // target coordinates
    Pixel background_;
};
