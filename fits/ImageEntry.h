// What the catalogue knows of one supported image HDU, and the same
// description extended by the plane that is in memory.
#pragma once

#include <cstdint>

class ImageEntry {
public:
    ImageEntry() = default;
    ImageEntry(int32_t width, int32_t height, int32_t planes, int32_t hdu, int32_t bitpix)
        : width(width), height(height), planes(planes), hdu(hdu), bitpix(bitpix)
    {
    }
    ImageEntry(const ImageEntry&) = default;
    ImageEntry& operator=(const ImageEntry&) = default;
    virtual ~ImageEntry() = default;

    // Takes over another entry's description.
    virtual void assign(const ImageEntry& other);

    int32_t width = 0;   // NAXIS1
    int32_t height = 0;  // NAXIS2
    int32_t planes = 0;  // NAXIS3, or 1 for a two-axis image
    int32_t hdu = 0;     // 1-based, as CFITSIO's absolute move counts
    int32_t bitpix = 0;  // -64 for any scaled image, which is read as doubles
};

class LoadedImage : public ImageEntry {
public:
    // Taking over an image forgets the plane, so its plane is always read anew.
    void assign(const ImageEntry& other) override;

    // The range of the last range pass, NaN when it found no defined sample.
    double minimum = 0.0;
    double maximum = 0.0;
    int64_t definedCount = 0;  // the defined samples that pass found
    int32_t loadedPlane = 0;  // 1-based; 0 when no plane is in memory
    bool hasNulls = false;
};
