/*
 * Copies an image's description field by field; a loaded image also resets its range, count and
 * plane number.
 */
#include "ImageEntry.h"

void ImageEntry::assign(const ImageEntry& other)
{
    width = other.width;
    height = other.height;
    planes = other.planes;
    hdu = other.hdu;
    bitpix = other.bitpix;
}

void LoadedImage::assign(const ImageEntry& other)
{
    ImageEntry::assign(other);
    minimum = 0.0;
    maximum = 0.0;
    definedCount = 0;
    loadedPlane = 0;
}
