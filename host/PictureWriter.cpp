#include "PictureWriter.h"

#include <png.h>

#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "AtomicFile.h"

namespace {

enum class Format { png, pam, unknown };

Format formatOf(const std::string& path)
{
    auto endsWith = [&](const char* suffix) {
        size_t length = std::strlen(suffix);
        if (path.size() < length)
            return false;
        for (size_t i = 0; i < length; ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - length + i])) != suffix[i])
                return false;
        return true;
    };
    if (endsWith(".png"))
        return Format::png;
    if (endsWith(".pam"))
        return Format::pam;
    return Format::unknown;
}

// Samples of one row, interleaved grey then alpha, big-endian at 16 bits
// (both formats store them so).
void packRow(const Picture& picture, int y, std::vector<uint8_t>& row)
{
    int bytes = picture.depth / 8;
    row.resize(static_cast<size_t>(picture.width) * picture.planeCount * bytes);
    uint8_t* out = row.data();
    size_t offset = static_cast<size_t>(y) * static_cast<size_t>(picture.width);
    for (int x = 0; x < picture.width; ++x) {
        for (int p = 0; p < picture.planeCount; ++p) {
            uint16_t value = picture.planes[static_cast<size_t>(p)][offset + static_cast<size_t>(x)];
            if (bytes == 2)
                *out++ = static_cast<uint8_t>(value >> 8);
            *out++ = static_cast<uint8_t>(value);
        }
    }
}

bool writePam(const Picture& picture, std::FILE* file)
{
    int maxValue = picture.depth == 16 ? 65535 : 255;
    const char* tupleType = picture.planeCount == 2 ? "GRAYSCALE_ALPHA" : "GRAYSCALE";
    if (std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL %d\nTUPLTYPE %s\nENDHDR\n", picture.width,
                     picture.height, picture.planeCount, maxValue, tupleType) < 0)
        return false;
    std::vector<uint8_t> row;
    for (int y = 0; y < picture.height; ++y) {
        packRow(picture, y, row);
        if (std::fwrite(row.data(), 1, row.size(), file) != row.size())
            return false;
    }
    return true;
}

struct PngFailure {
    std::jmp_buf jump;
    char message[200] = "";
};

extern "C" void pngError(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    std::longjmp(failure->jump, 1);
}

extern "C" void pngWarning(png_structp, png_const_charp) {}

// How the rows of one PNG are laid out, and where they come from.
struct PngLayout {
    int width;
    int height;
    int depth;
    int colourType;
    // Fills row with picture row y as the PNG stores it.
    void (*packRow)(const void* source, int y, std::vector<uint8_t>& row);
    const void* source;
};

// Kept free of objects with destructors, since libpng reports errors by longjmp.
bool writePngRows(png_structp png, png_infop info, const PngLayout& layout, std::vector<uint8_t>* row,
                  PngFailure& failure)
{
    if (setjmp(failure.jump) != 0)
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
                 layout.depth, layout.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < layout.height; ++y) {
        layout.packRow(layout.source, y, *row);
        png_write_row(png, row->data());
    }
    png_write_end(png, info);
    return true;
}

bool writePng(const PngLayout& layout, std::FILE* file, std::string& message)
{
    PngFailure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, pngError, pngWarning);
    if (png == nullptr) {
        message = "libpng cannot start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> row;
    bool written = false;
    if (info != nullptr) {
        png_init_io(png, file);
        written = writePngRows(png, info, layout, &row, failure);
        if (!written)
            message = failure.message;
    }
    png_destroy_write_struct(&png, &info);
    return written;
}

void packPictureRow(const void* source, int y, std::vector<uint8_t>& row)
{
    packRow(*static_cast<const Picture*>(source), y, row);
}

void packRgbRow(const void* source, int y, std::vector<uint8_t>& row)
{
    const auto& picture = *static_cast<const RgbPicture*>(source);
    size_t rowBytes = static_cast<size_t>(picture.width) * 3;
    auto start = picture.samples.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y));
    row.assign(start, start + static_cast<std::ptrdiff_t>(rowBytes));
}

}  // namespace

bool pictureFormatKnown(const std::string& path)
{
    return formatOf(path) != Format::unknown;
}

void writePicture(const Picture& picture, const std::string& path)
{
    Format format = formatOf(path);
    if (format == Format::unknown)
        throw std::runtime_error("unknown picture format (use .png or .pam): " + path);
    if (!picture.complete())
        throw std::runtime_error("the picture is incomplete; nothing written");
    int colourType = picture.planeCount == 2 ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
    PngLayout layout{picture.width, picture.height, picture.depth, colourType, packPictureRow, &picture};
    writeAtomically(path, [&](std::FILE* file, std::string& message) {
        return format == Format::png ? writePng(layout, file, message) : writePam(picture, file);
    });
}

void writeRgbPng(const RgbPicture& picture, const std::string& path)
{
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.samples.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3)
        throw std::runtime_error("the picture is incomplete; nothing written");
    PngLayout layout{picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, packRgbRow, &picture};
    writeAtomically(path, [&](std::FILE* file, std::string& message) { return writePng(layout, file, message); });
}
