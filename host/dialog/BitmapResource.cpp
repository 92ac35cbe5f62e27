/*
 * Reads a bitmap resource front to back: first the 40-byte header, field by field, then the pixel
 * rows. Each check runs before the values it guards are used, so the image is allocated only once
 * its size and the presence of its pixels are established. The stored rows are turned over into
 * the top-down order of DialogImage.
 */
#include "BitmapResource.h"

#include <string>

#include "ByteReader.h"
#include "ModuleFileError.h"

namespace {

// The only header values accepted; anything else ends in ModuleFileError.
constexpr uint32_t infoHeaderSize = 40;
constexpr uint16_t planeCount = 1;
constexpr uint16_t bitsPerPixel = 24;
constexpr uint32_t uncompressed = 0;

}  // namespace

std::unique_ptr<DialogImage> parseBitmapResource(int32_t resourceId, const ResourceBytes& bytes)
{
    const std::string name = "bitmap resource " + std::to_string(resourceId);
    ByteReader reader(bytes.data(), bytes.size(), name);
    uint32_t headerSize = reader.u32();
    if (headerSize != infoHeaderSize)
        throw ModuleFileError(name + " has a header of " + std::to_string(headerSize) + " bytes, not " +
                              std::to_string(infoHeaderSize));
    // The sides are signed in this format, where a negative height marks rows stored top-down; the
    // next check refuses those along with zero sides.
    int32_t width = static_cast<int32_t>(reader.u32());
    int32_t height = static_cast<int32_t>(reader.u32());
    if (width <= 0 || height <= 0)
        throw ModuleFileError(name + " of " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels: only bottom-up bitmaps with pixels are read");
    if (width > largestBitmapSide || height > largestBitmapSide)
        throw ModuleFileError(name + " of " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels has a side longer than " + std::to_string(largestBitmapSide));
    uint16_t planes = reader.u16();
    uint16_t bits = reader.u16();
    uint32_t compression = reader.u32();
    if (planes != planeCount || bits != bitsPerPixel || compression != uncompressed)
        throw ModuleFileError(name + " has " + std::to_string(planes) + " planes of " + std::to_string(bits) +
                              " bits, compression " + std::to_string(compression) +
                              ": only uncompressed 24-bit bitmaps are read");
    // Unused fields must still be read, as each read moves the reader on towards the pixels.
    reader.u32();  // image size, which follows from the size and depth
    reader.u32();  // horizontal and vertical resolution
    reader.u32();
    // With a count of zero the pixels start directly after the header.
    if (reader.u32() != 0)
        throw ModuleFileError(name + " has a colour table, which the pixels would follow");
    reader.u32();  // important colours

    // The pixels must all be there before the image is made, which bounds
    // the image by the resource's own size.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * 3 + 3) / 4 * 4;
    // A row of 5 pixels has 15 bytes and is padded to 16, so 3 rows need 48. Bytes beyond the last
    // row are accepted.
    if (rowBytes * static_cast<uint64_t>(height) > reader.remaining())
        throw ModuleFileError(name + " holds " + std::to_string(reader.remaining()) + " bytes of pixels, not the " +
                              std::to_string(rowBytes * static_cast<uint64_t>(height)) + " of " +
                              std::to_string(width) + " x " + std::to_string(height));

    auto image = std::make_unique<DialogImage>(width, height);
    // The first row stored is the bottom one, so it goes to height - 1.
    for (int32_t row = height - 1; row >= 0; --row) {
        // Takes the row with its padding, while bgr steps over the pixels alone; the next row thus
        // starts in the right place. The file has no alpha, so each pixel is made opaque.
        const uint8_t* bgr = reader.take(static_cast<size_t>(rowBytes));
        for (int32_t x = 0; x < width; ++x, bgr += 3)
            image->setPixel(x, row, Pixel{bgr[0], bgr[1], bgr[2], 255});
    }
    return image;
}
