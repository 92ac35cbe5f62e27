// The image and plane list of the import dialog (item 15): one entry per
// plane of every supported image of the file. Choosing an entry loads that
// plane and brings the statistics, the histogram, the level controls and
// the preview up to date.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LumoSuites.h"

class FitsImage;

// An entry's user value names its plane: the 0-based catalogue index in
// the upper 16 bits, the 1-based plane number in the lower 16.
uint32_t planeEntryValue(int32_t index, int32_t plane);
void decodePlaneEntry(uint32_t value, int32_t& index, int32_t& plane);

struct PlaneEntry {
    std::string text;  // "Image %d, Plane %d", both counted from 1
    uint32_t value;
};
// The entries of the image's catalogue: images in catalogue order, each
// with its planes in ascending order. Planes and images beyond what a user
// value can name are left out.
std::vector<PlaneEntry> planeEntries(const FitsImage& image);

// Group 7 of the dialog init. The first entry, the plane loaded before the
// dialog opened, is selected.
void initImagePlaneList(LumoDialog dialog);
