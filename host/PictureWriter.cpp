/*
 * Packs the 16-bit planes of a picture into interleaved bytes and encodes them as PNG or PAM into
 * a stream; colour pictures go through libpng here instead. encodePicture turns down an incomplete
 * picture, then either hands writeBandedPng a source whose rows packPictureRow packs on request,
 * or lets writePam pack whole blocks of rows. The encoders answer false and leave the reason in a
 * message, which writeAtomically passes on to AtomicFile::fail. writePicture and writeRgbPng throw
 * on input they cannot use before an AtomicFile is created.
 */
#include "PictureWriter.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "AtomicFile.h"
#include "BandedPng.h"
#include "ModuleThreads.h"

namespace {

// The samples from `first` on, in reading order, interleaved grey then
// alpha, big-endian at 16 bits (both formats store them so). A loop per
// layout, free of branches, which the compiler vectorises.
void packSamples(const Picture& picture, size_t first, size_t count, uint8_t* out)
{
    // first counts samples, not bytes, and the same index serves both planes, so each plane must
    // hold at least first + count samples.
    const uint16_t* grey = picture.planes[0].data() + first;
    if (picture.planeCount == 1) {
        if (picture.depth == 16) {
            for (size_t i = 0; i < count; ++i) {
                // Shifting gives the high byte first on a machine of either byte order: 0x1234
                // becomes 0x12, 0x34.
                out[2 * i] = static_cast<uint8_t>(grey[i] >> 8);
                out[2 * i + 1] = static_cast<uint8_t>(grey[i]);
            }
        } else {
            // Only the low byte of a sample is kept, so 8-bit samples must lie within 0 to 255.
            for (size_t i = 0; i < count; ++i)
                out[i] = static_cast<uint8_t>(grey[i]);
        }
        return;
    }
    const uint16_t* alpha = picture.planes[1].data() + first;
    if (picture.depth == 16) {
        for (size_t i = 0; i < count; ++i) {
            // A pixel takes four bytes, two of grey and two of alpha: pixel 3 fills bytes 12 to
            // 15.
            out[4 * i] = static_cast<uint8_t>(grey[i] >> 8);
            out[4 * i + 1] = static_cast<uint8_t>(grey[i]);
            out[4 * i + 2] = static_cast<uint8_t>(alpha[i] >> 8);
            out[4 * i + 3] = static_cast<uint8_t>(alpha[i]);
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            out[2 * i] = static_cast<uint8_t>(grey[i]);
            out[2 * i + 1] = static_cast<uint8_t>(alpha[i]);
        }
    }
}

// Rows are stored one after the other, so rows y to y + rows - 1 pack as one run.
void packRows(const Picture& picture, int y, int rows, uint8_t* out)
{
    // Widened first, so that the products below are formed in size_t rather than int. With a width
    // of 100, row 2 starts at sample 200.
    const size_t width = static_cast<size_t>(picture.width);
    packSamples(picture, static_cast<size_t>(y) * width, static_cast<size_t>(rows) * width, out);
}

int packedRowBytes(const Picture& picture)
{
    // A row of 100 pixels with alpha at 16 bits takes 100 * 2 * 2 = 400 bytes.
    return picture.width * picture.planeCount * (picture.depth / 8);
}

// Bytes the PAM writer packs before each write: few writes, in cache.
constexpr size_t pamBlockBytes = size_t{1} << 20;

bool writePam(const Picture& picture, std::FILE* file, const EncodingProgress& progress, std::string& message)
{
    // The full range of the depth, not the picture's own maxValue, since the samples are stored
    // unscaled.
    int maxValue = picture.depth == 16 ? 65535 : 255;
    const char* tupleType = picture.planeCount == 2 ? "GRAYSCALE_ALPHA" : "GRAYSCALE";
    char header[128];
    const int headerBytes = std::snprintf(header, sizeof header, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL %d\nTUPLTYPE %s\nENDHDR\n",
                                          picture.width, picture.height, picture.planeCount, maxValue, tupleType);
    if (!writeBytes(file, header, static_cast<size_t>(headerBytes), message))
        return false;
    const size_t rowBytes = static_cast<size_t>(packedRowBytes(picture));
    // At least one row, even when a row is larger than the block size, and no more than the
    // picture has. Rows of 400 bytes give 1048576 / 400 = 2621 rows to a block. The division needs
    // a row that is not empty, the clamp a height of at least 1.
    const int blockRows = static_cast<int>(std::clamp<size_t>(pamBlockBytes / rowBytes, 1, static_cast<size_t>(picture.height)));
    std::vector<uint8_t> block(rowBytes * static_cast<size_t>(blockRows));
    for (int y = 0; y < picture.height; y += blockRows) {
        // The last block may be shorter: 3000 rows in blocks of 2621 leave 379 for the second.
        const int rows = std::min(blockRows, picture.height - y);
        const size_t bytes = rowBytes * static_cast<size_t>(rows);
        packRows(picture, y, rows, block.data());
        if (!writeBytes(file, block.data(), bytes, message))
            return false;
        if (progress)
            progress(y + rows, picture.height);
    }
    return true;
}

// Lives in encodeRgbPng's frame, outside the function the jump returns to, so the message is still
// there after the longjmp. The fixed array needs no allocation while an error is being reported.
struct PngFailure {
    std::jmp_buf jump;
    char message[200] = "";
};

// libpng's writes, through writeBytes for the system's reason; what libpng
// says of a failed write itself is only that it failed.
struct PngOutput {
    std::FILE* file;
    std::string message;
};

// A failed write leaves through png_error, which does not return. The string it reports belongs to
// encodeRgbPng, so the jump skips no destructor.
extern "C" void pngWrite(png_structp png, png_bytep bytes, png_size_t size)
{
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (!writeBytes(output->file, bytes, size, output->message))
        png_error(png, output->message.c_str());
}

// Empty but needed: given no flush function, libpng may fall back on its own, which takes the io
// pointer for a FILE*, and here that is a PngOutput.
extern "C" void pngFlush(png_structp) {}

// Must not return, as libpng does not expect to go on after an error. Messages longer than 199
// characters are cut.
extern "C" void pngError(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    std::longjmp(failure->jump, 1);
}

// Replaces libpng's default, which prints warnings to stderr.
extern "C" void pngWarning(png_structp, png_const_charp) {}

// Kept free of objects with destructors, since libpng reports errors by
// longjmp. libpng's defaults suit the dialog's snapshots, with their runs
// and repeats.
bool writeRgbRows(png_structp png, png_infop info, const RgbPicture& picture, PngFailure& failure)
{
    // The first pass answers 0 and goes on; an error in a libpng call below comes back here with
    // 1. Those calls must stay in this function, because a jump into a function that has returned
    // is undefined.
    if (setjmp(failure.jump) != 0)
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.samples.data() + rowBytes * static_cast<size_t>(y));
    png_write_end(png, info);
    return true;
}

bool encodeRgbPng(const RgbPicture& picture, std::FILE* file, std::string& message)
{
    PngFailure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, pngError, pngWarning);
    if (png == nullptr) {
        message = "not enough memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    bool written = false;
    // libpng keeps only a pointer to this, so it has to outlive the writing.
    PngOutput output{file, std::string()};
    if (info != nullptr) {
        png_set_write_fn(png, &output, pngWrite, pngFlush);
        written = writeRgbRows(png, info, picture, failure);
        if (!written)
            message = failure.message;
    }
    // Reached after success and failure alike, since the error jump ends inside writeRgbRows.
    png_destroy_write_struct(&png, &info);
    return written;
}

// The row callback for writeBandedPng, which knows the picture only as a void pointer. It only
// reads the picture and writes only to row, so calls with separate buffers do not disturb each
// other.
void packPictureRow(const void* source, int y, uint8_t* row)
{
    packRows(*static_cast<const Picture*>(source), y, 1, row);
}

// Writes the file through write, which answers false with the reason
// when it fails, and commits it.
void writeAtomically(const std::string& path, const std::function<bool(std::FILE*, std::string&)>& write)
{
    AtomicFile file(path);
    std::string reason;
    if (!write(file.stream(), reason))
        file.fail(reason);
    file.commit();
}

}  // namespace

std::optional<PictureFormat> pictureFormatOf(const std::string& path)
{
    auto endsWith = [&](const char* suffix) {
        size_t length = std::strlen(suffix);
        // Keeps the subtraction below from wrapping around when the path is shorter than the
        // suffix.
        if (path.size() < length)
            return false;
        // Only the path's letters are lowered, so the suffixes passed in must be lower case. The
        // cast matters because tolower is undefined for negative char values.
        for (size_t i = 0; i < length; ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - length + i])) != suffix[i])
                return false;
        return true;
    };
    if (endsWith(".png"))
        return PictureFormat::png;
    if (endsWith(".pam"))
        return PictureFormat::pam;
    return std::nullopt;
}

bool pictureFormatKnown(const std::string& path)
{
    return pictureFormatOf(path).has_value();
}

const char* pictureFormatName(PictureFormat format)
{
    return format == PictureFormat::png ? "png" : "pam";
}


bool encodePicture(const Picture& picture, PictureFormat format, std::FILE* stream, int threads,
                   const EncodingProgress& progress, std::string& message)
{
    if (!picture.complete()) {
        message = "the picture is incomplete";
        return false;
    }
    const int colourType = picture.planeCount == 2 ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
    const BandedPngSource source{picture.width, picture.height,  picture.depth, colourType,
                                 packedRowBytes(picture), packPictureRow, &picture};
    // Running out of memory, as for writePam's block, becomes an ordinary failure with a message;
    // other exceptions pass through.
    try {
        return format == PictureFormat::png ? writeBandedPng(source, stream, threads, progress, message)
                                            : writePam(picture, stream, progress, message);
    } catch (const std::bad_alloc&) {
        message = "not enough memory";
        return false;
    }
}

void writePicture(const Picture& picture, const std::string& path, int threads)
{
    const std::optional<PictureFormat> format = pictureFormatOf(path);
    if (!format)
        throw std::runtime_error("unknown picture format (use .png or .pam): " + path);
    writeAtomically(path, [&](std::FILE* file, std::string& message) {
        return encodePicture(picture, *format, file, threads, nullptr, message);
    });
}

void writeRgbPng(const RgbPicture& picture, const std::string& path)
{
    // The signs are checked first, since a negative size would turn into a huge one in the casts.
    // A picture of 100 by 50 needs exactly 15000 samples.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.samples.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3)
        throw std::runtime_error("the picture is incomplete; nothing written");
    writeAtomically(path, [&](std::FILE* file, std::string& message) { return encodeRgbPng(picture, file, message); });
}

int defaultPictureThreads()
{
    // hardware_concurrency may answer 0 when the count is unknown, and that 0 is passed on as it
    // is.
    return defaultWorkerThreads(static_cast<int>(std::thread::hardware_concurrency()));
}
