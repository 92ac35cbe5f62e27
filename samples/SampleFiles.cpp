#include "SampleFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include <zlib.h>

#include "FileBytes.h"
#include "FitsHandle.h"
#include "SampleRandom.h"
#include "StarField.h"
#include "TileTable.h"

namespace samples {
namespace {

// The seeds are fixed so that repeated runs give the same files; changing one changes the samples
// drawn from it.
constexpr std::uint64_t starFieldSeed = 0x5EED0F57A25ull;
constexpr std::uint64_t damageSeed = 0xBADF11E5ull;
constexpr std::uint64_t skySeed = 0x5C1E5CA1Eull;
constexpr double unsignedZero = 32768.0;   // the BZERO that stores unsigned 16-bit counts in BITPIX 16
constexpr long smallWidth = 16;
constexpr long smallHeight = 12;
constexpr double planeStep = 1000.0;       // larger than any ramp it is added to, so planes never overlap
constexpr long compressedWidth = 128;
constexpr long compressedHeight = 96;

// How the stored values of a BITPIX travel through CFITSIO, and which ones fit.
struct StoredType {
    int datatype;
    bool integer;
    double lowest;
    double aboveHighest;   // exclusive, so that the 64-bit bound is exact as a double
};

// Maps a BITPIX to the CFITSIO type that its values are handed over in and to the range they must
// keep. The two float types leave the bounds at 0, since checkHdu reads them for integer types
// only.
StoredType storedType(int bitpix)
{
    switch (bitpix) {
    case BYTE_IMG: return {TBYTE, true, 0.0, 256.0};
    case SHORT_IMG: return {TSHORT, true, -32768.0, 32768.0};
    // TINT rather than TLONG, because long has 64 bits on some platforms while writeHdu hands over
    // an array of int.
    case LONG_IMG: return {TINT, true, -2147483648.0, 2147483648.0};
    // The highest 64-bit integer, 2^63 - 1, has no exact double, but the exclusive bound 2^63
    // does.
    case LONGLONG_IMG: return {TLONGLONG, true, -0x1.0p63, 0x1.0p63};
    case FLOAT_IMG: return {TFLOAT, false, 0.0, 0.0};
    case DOUBLE_IMG: return {TDOUBLE, false, 0.0, 0.0};
    default: throw std::invalid_argument("BITPIX " + std::to_string(bitpix) + " is not a FITS sample type");
    }
}

// The product of the axis lengths, so {32, 24, 5} gives 3840 and an axis of length 0 gives 0. No
// axes at all also give 0 rather than the empty product 1, since an HDU with NAXIS 0 has no data.
long long pixelCount(const std::vector<long>& axes)
{
    if (axes.empty())
        return 0;
    long long count = 1;
    for (long axis : axes) {
        if (axis < 0)
            throw std::invalid_argument("an axis length is negative");
        count *= axis;
    }
    return count;
}

// Rejects an HDU whose parts contradict each other. It works on the description alone, so callers
// run it before they create the file, and writeConverted relies on it for casts that stay in
// range.
void checkHdu(const ImageHdu& hdu)
{
    const StoredType type = storedType(hdu.bitpix);
    if (static_cast<long long>(hdu.values.size()) != pixelCount(hdu.axes))
        throw std::invalid_argument("the number of values does not match the axes");
    if (type.integer) {
        // The range test is negated so that NaN, which fails both comparisons, is rejected as
        // well. The floor test catches fractions: 32767.5 lies below the 16-bit bound of 32768 but
        // is not a whole number.
        for (double value : hdu.values)
            if (!(value >= type.lowest && value < type.aboveHighest) || value != std::floor(value))
                throw std::invalid_argument("a value does not fit BITPIX " + std::to_string(hdu.bitpix));
    } else if (hdu.options.blank) {
        throw std::invalid_argument("BLANK belongs to integer images only");
    }
    const bool keywords = hdu.options.blank || hdu.options.bscale || hdu.options.bzero;
    if (hdu.options.compression != Compression::None && keywords)
        throw std::invalid_argument("a compressed fixture takes no BLANK, BSCALE or BZERO");
}

// CFITSIO compresses the next image whenever the requested type is non-zero;
// its NOCOMPRESS (-1) counts as a request too, so "none" has to be 0.
int compressionRequest(Compression compression)
{
    switch (compression) {
    case Compression::Rice: return RICE_1;
    case Compression::Gzip: return GZIP_1;
    case Compression::Plio: return PLIO_1;
    case Compression::Hcompress: return HCOMPRESS_1;
    case Compression::None: break;
    }
    return 0;
}

// Creates the HDU with its keywords and leaves CFITSIO ready to take stored
// values unchanged: CFITSIO would otherwise apply the BSCALE and BZERO just
// written to every value on its way out.
void createImageHdu(FitsHandle& file, int bitpix, const std::vector<long>& axes, const ImageOptions& options)
{
    int status = 0;
    fits_set_compression_type(file.get(), compressionRequest(options.compression), &status);
    // CFITSIO's quantization level 0 means none.
    if (options.lossless)
        fits_set_quantize_level(file.get(), 0.0f, &status);
    if (!options.tile.empty()) {
        std::vector<long> tile = options.tile;
        fits_set_tile_dim(file.get(), static_cast<int>(tile.size()), tile.data(), &status);
    }
    std::vector<long> lengths = axes;
    fits_create_img(file.get(), bitpix, static_cast<int>(lengths.size()), lengths.data(), &status);
    if (options.bscale) {
        double bscale = *options.bscale;
        fits_write_key(file.get(), TDOUBLE, "BSCALE", &bscale, "physical = BZERO + BSCALE * stored", &status);
    }
    if (options.bzero) {
        double bzero = *options.bzero;
        fits_write_key(file.get(), TDOUBLE, "BZERO", &bzero, "physical value of stored 0", &status);
    }
    if (options.blank) {
        LONGLONG blank = *options.blank;
        fits_write_key(file.get(), TLONGLONG, "BLANK", &blank, "stored value of undefined pixels", &status);
    }
    for (const std::string& card : options.cards)
        fits_write_record(file.get(), card.c_str(), &status);
    file.check(status, "writing an image header");
    // Only an HDU with pixels has scaling to switch off; CFITSIO's ffpscl
    // crashes on one without.
    if ((options.bscale || options.bzero) && pixelCount(axes) > 0) {
        fits_set_hdustruc(file.get(), &status);
        fits_set_bscale(file.get(), 1.0, 0.0, &status);
        file.check(status, "switching off scaling");
    }
}

// Writes the whole pixel array, starting at element 1 because CFITSIO counts from 1. Stored must
// be the C type that datatype names, since CFITSIO sees just an untyped pointer.
template <typename Stored>
void writeStored(FitsHandle& file, int datatype, std::vector<Stored>& stored)
{
    if (stored.empty())
        return;
    int status = 0;
    fits_write_img(file.get(), datatype, 1, static_cast<LONGLONG>(stored.size()), stored.data(), &status);
    file.check(status, "writing pixels");
}

// Casts each double to the stored type before the write. Integer values are exact here once
// checkHdu has passed them; for float the cast rounds to the nearest value and keeps NaN and
// infinities.
template <typename Stored>
void writeConverted(FitsHandle& file, int datatype, const std::vector<double>& values)
{
    std::vector<Stored> stored(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        stored[i] = static_cast<Stored>(values[i]);
    writeStored(file, datatype, stored);
}

// Writes one HDU, header first and pixels second. It does not call checkHdu itself, so a caller
// that bypasses writeImages has to.
void writeHdu(FitsHandle& file, const ImageHdu& hdu)
{
    createImageHdu(file, hdu.bitpix, hdu.axes, hdu.options);
    const int datatype = storedType(hdu.bitpix).datatype;
    // Each case pairs a CFITSIO type code with the C type of the array; a mismatch would make
    // CFITSIO misread the memory. The default stands for TDOUBLE, the one code of storedType
    // without a case.
    switch (datatype) {
    case TBYTE: writeConverted<unsigned char>(file, datatype, hdu.values); break;
    case TSHORT: writeConverted<short>(file, datatype, hdu.values); break;
    case TINT: writeConverted<int>(file, datatype, hdu.values); break;
    case TLONGLONG: writeConverted<LONGLONG>(file, datatype, hdu.values); break;
    case TFLOAT: writeConverted<float>(file, datatype, hdu.values); break;
    default: writeConverted<double>(file, datatype, hdu.values); break;
    }
}

// Planes of a cube: plane p (1-based) holds planeStep * p + the ramp of the first two axes.
std::vector<double> planeValues(const std::vector<long>& axes)
{
    const long long planeSize = static_cast<long long>(axes[0]) * axes[1];
    const long long planes = pixelCount(axes) / planeSize;
    std::vector<double> values;
    values.reserve(static_cast<size_t>(planeSize * planes));
    for (long long p = 1; p <= planes; ++p)
        for (long long i = 0; i < planeSize; ++i)
            values.push_back(planeStep * static_cast<double>(p) + static_cast<double>(i));
    return values;
}

// Coordinates count from 0 and the first axis runs fastest, as in FITS: x 31, y 20 at width 64 is
// element 1311. There is no bounds check, so the caller keeps x below width and y below the
// height.
double& pixel(std::vector<double>& values, long width, long x, long y)
{
    return values[static_cast<size_t>(y * width + x)];
}

// Sky of the given level and noise, the same on every run.
std::vector<double> skyValues(long count, double level, double noise, bool rounded)
{
    // The generator starts afresh on each call, so two calls with the same arguments return the
    // same sky.
    SampleRandom random(skySeed);
    std::vector<double> values(static_cast<size_t>(count));
    for (double& value : values) {
        value = level + noise * random.normal();
        if (rounded)
            value = std::round(value);
    }
    return values;
}

// The ramp has to fit 16 signed bits after the offset, or checkHdu throws. With the 64 x 48 ramp
// an offset of -1536 centres it, giving -1536 to 1535.
void writeRamp16(const std::string& path, double offset, const ImageOptions& options = {})
{
    writeImage(path, SHORT_IMG, {rampWidth, rampHeight}, rampValues(rampWidth, rampHeight, offset), options);
}

// Appends a binary table of eight made-up sources as the next HDU. A table cannot come first in a
// FITS file, so the caller writes a primary HDU before it.
void appendCatalogueTable(FitsHandle& file)
{
    // CFITSIO's signature asks for non-const char pointers, hence the casts. The three arrays run
    // in parallel, and the column numbers in the writes below follow their order.
    char* names[] = {const_cast<char*>("ID"), const_cast<char*>("X"), const_cast<char*>("Y"), const_cast<char*>("FLUX")};
    char* forms[] = {const_cast<char*>("J"), const_cast<char*>("E"), const_cast<char*>("E"), const_cast<char*>("D")};
    char* units[] = {const_cast<char*>(""), const_cast<char*>("pixel"), const_cast<char*>("pixel"), const_cast<char*>("ADU")};
    constexpr int rows = 8;
    int ids[rows];
    float xs[rows];
    float ys[rows];
    double fluxes[rows];
    for (int row = 0; row < rows; ++row) {
        ids[row] = row + 1;
        // The positions run from 3.25 to 55.75 in x and from 2.5 to 37.5 in y, which keeps them
        // inside a 64 x 48 image. The fluxes fall from 12000 to 1500.
        xs[row] = 7.5f * static_cast<float>(row) + 3.25f;
        ys[row] = 5.0f * static_cast<float>(row) + 2.5f;
        fluxes[row] = 12000.0 / (row + 1);
    }
    int status = 0;
    fits_create_tbl(file.get(), BINARY_TBL, rows, 4, names, forms, units, "CATALOG", &status);
    fits_write_col(file.get(), TINT, 1, 1, 1, rows, ids, &status);
    fits_write_col(file.get(), TFLOAT, 2, 1, 1, rows, xs, &status);
    fits_write_col(file.get(), TFLOAT, 3, 1, 1, rows, ys, &status);
    fits_write_col(file.get(), TDOUBLE, 4, 1, 1, rows, fluxes, &status);
    file.check(status, "writing the catalogue table");
}

// The base image of most tile-compressed samples. Half the pixel count is taken off, so the 12288
// ramp values run from -6144 to 6143 and both signs occur.
void writeTiled(const std::string& path, Compression compression)
{
    ImageOptions options;
    options.compression = compression;
    const double offset = -static_cast<double>(compressedWidth * compressedHeight / 2);
    writeImage(path, SHORT_IMG, {compressedWidth, compressedHeight},
               rampValues(compressedWidth, compressedHeight, offset), options);
}

// A binary table of one HDU's columns, named C1, C2, ... after their forms.
void appendTable(FitsHandle& file, long rows, const std::vector<std::string>& forms, const char* extname)
{
    std::vector<std::string> names;
    for (size_t c = 0; c < forms.size(); ++c)
        names.push_back("C" + std::to_string(c + 1));
    std::vector<char*> namePointers, formPointers;
    for (size_t c = 0; c < forms.size(); ++c) {
        namePointers.push_back(const_cast<char*>(names[c].c_str()));
        formPointers.push_back(const_cast<char*>(forms[c].c_str()));
    }
    int status = 0;
    fits_create_tbl(file.get(), BINARY_TBL, rows, static_cast<int>(forms.size()), namePointers.data(),
                    formPointers.data(), nullptr, extname, &status);
    file.check(status, std::string("writing the table ") + extname);
}

std::vector<std::string> splitForms(const std::string& forms)
{
    std::vector<std::string> split;
    for (size_t start = 0; start < forms.size();) {
        const size_t end = std::min(forms.find(' ', start), forms.size());
        split.push_back(forms.substr(start, end - start));
        start = end + 1;
    }
    return split;
}

// Deletes a scratch file when it goes out of scope.
struct ScratchFile {
    std::string path;
    ~ScratchFile() { std::remove(path.c_str()); }
};

}  // namespace

// Numbers the pixels in file order and adds the offset, so a pixel's value tells its position: at
// width 64, offset 0, the value 130 is x 2, y 2.
std::vector<double> rampValues(long width, long height, double offset)
{
    std::vector<double> values(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i) + offset;
    return values;
}

void writeImages(const std::string& path, const std::vector<ImageHdu>& hdus)
{
    // The checks run over the whole list before the file is created, because creating it removes
    // an existing file of that name. A bad description thus leaves the old file alone.
    for (const ImageHdu& hdu : hdus)
        checkHdu(hdu);
    FitsHandle file = FitsHandle::create(path);
    for (const ImageHdu& hdu : hdus)
        writeHdu(file, hdu);
    // Closed explicitly, since the destructor would swallow a failure to flush.
    file.close();
}

void writeImage(const std::string& path, int bitpix, const std::vector<long>& axes,
                const std::vector<double>& values, const ImageOptions& options)
{
    writeImages(path, {ImageHdu{bitpix, axes, values, options}});
}

void writeCompressedCopy(const std::string& path, const ImageHdu& image, Compression compression,
                         const std::vector<long>& tile)
{
    const ScratchFile uncompressed{path + ".uncompressed"};
    writeImages(uncompressed.path, {image});
    FitsHandle source = FitsHandle::openReadOnly(uncompressed.path);
    FitsHandle file = FitsHandle::create(path);
    int status = 0;
    fits_set_compression_type(file.get(), compressionRequest(compression), &status);
    if (!tile.empty()) {
        std::vector<long> sides = tile;
        fits_set_tile_dim(file.get(), static_cast<int>(sides.size()), sides.data(), &status);
    }
    fits_img_compress(source.get(), file.get(), &status);
    file.check(status, "compressing the image");
    file.close();
}

ImageHdu unsignedRamp(int bitpix, const std::vector<long>& axes)
{
    if (bitpix != SHORT_IMG && bitpix != LONG_IMG)
        throw std::invalid_argument("an unsigned ramp is of BITPIX 16 or 32");
    const double zero = bitpix == SHORT_IMG ? unsignedZero : 2147483648.0;
    const double step = bitpix == SHORT_IMG ? 65.0 : 4299262.0;
    std::vector<double> values = rampValues(static_cast<long>(pixelCount(axes)), 1);
    for (double& value : values)
        value = step * value - zero;
    ImageOptions options;
    options.bzero = zero;
    return {bitpix, axes, values, options};
}

// Renders the field, writes the header with its observation cards and then the pixels. It goes to
// createImageHdu directly, without checkHdu, so the counts must lie between 0 and the saturation
// level for the 16-bit formats.
void writeStarField(const std::string& path, long width, long height, StarFieldFormat format)
{
    const bool isFloat = format == StarFieldFormat::Float32;
    // Signed 16-bit data has no BZERO to shift it, so its counts stop at 32767; the other formats
    // go up to 65535.
    const double saturation = format == StarFieldFormat::Signed16 ? 32767.0 : 65535.0;
    const std::vector<float> counts = renderStarField({width, height, saturation, isFloat, starFieldSeed});

    ImageOptions options;
    if (format == StarFieldFormat::Unsigned16)
        options.bzero = unsignedZero;
    FitsHandle file = FitsHandle::create(path);
    createImageHdu(file, isFloat ? FLOAT_IMG : SHORT_IMG, {width, height}, options);

    int status = 0;
    double exposure = 120.0;
    double saturate = saturation;
    fits_write_key_str(file.get(), "OBJECT", "Star field", "observed field", &status);
    fits_write_key_str(file.get(), "TELESCOP", "0.4 m reflector", "telescope", &status);
    fits_write_key_str(file.get(), "INSTRUME", "CCD camera", "detector", &status);
    fits_write_key_str(file.get(), "FILTER", "V", "filter band", &status);
    fits_write_key(file.get(), TDOUBLE, "EXPTIME", &exposure, "exposure time [s]", &status);
    fits_write_key_str(file.get(), "DATE-OBS", "2023-03-14T21:35:12", "start of exposure (UTC)", &status);
    fits_write_key_str(file.get(), "BUNIT", "ADU", "pixel unit", &status);
    fits_write_key(file.get(), TDOUBLE, "SATURATE", &saturate, "detector saturation level [ADU]", &status);
    file.check(status, "writing the observation cards");

    if (isFloat) {
        std::vector<float> stored = counts;
        writeStored(file, TFLOAT, stored);
    } else {
        // createImageHdu has switched CFITSIO's scaling off, so BZERO is subtracted here. In the
        // unsigned format the count 0 is stored as -32768 and 65535 as 32767; in the signed format
        // zero is 0 and the counts are stored as they are.
        const double zero = options.bzero.value_or(0.0);
        std::vector<short> stored(counts.size());
        for (size_t i = 0; i < counts.size(); ++i)
            stored[i] = static_cast<short>(std::lround(counts[i] - zero));
        writeStored(file, TSHORT, stored);
    }
    file.close();
}

void writeDefaultStarField(const std::string& path)
{
    writeStarField(path, 512, 384, StarFieldFormat::Unsigned16);
}

void writeFloatWithNans(const std::string& path)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> values = rampValues(rampWidth, rampHeight);
    // The NaNs cover a whole column, both the first and the last pixel of the file, and a single
    // pixel in the interior.
    for (long y = 0; y < rampHeight; ++y)
        pixel(values, rampWidth, nanColumn, y) = nan;
    pixel(values, rampWidth, 0, 0) = nan;
    pixel(values, rampWidth, 31, 20) = nan;
    pixel(values, rampWidth, rampWidth - 1, rampHeight - 1) = nan;
    writeImage(path, FLOAT_IMG, {rampWidth, rampHeight}, values);
}

void writeFloatWithInfinities(const std::string& path)
{
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> values = rampValues(rampWidth, rampHeight);
    pixel(values, rampWidth, 5, 5) = std::numeric_limits<double>::quiet_NaN();
    // Two neighbouring +Inf pixels, one -Inf and one NaN sit apart from each other, so a reader's
    // handling of each kind can be told from the pixels around it.
    pixel(values, rampWidth, 20, 10) = infinity;
    pixel(values, rampWidth, 21, 10) = infinity;
    pixel(values, rampWidth, 40, 30) = -infinity;
    writeImage(path, FLOAT_IMG, {rampWidth, rampHeight}, values);
}

// Marks the last row and two neighbouring pixels in row 3 as undefined. The marker is an ordinary
// stored value, so it has to fit 16 bits, and a ramp value equal to it would count as undefined
// too.
void writeInt16WithBlank(const std::string& path)
{
    std::vector<double> values = rampValues(rampWidth, rampHeight, -1536.0);
    const double blank = static_cast<double>(blankValue);
    for (long x = 0; x < rampWidth; ++x)
        pixel(values, rampWidth, x, rampHeight - 1) = blank;
    pixel(values, rampWidth, 7, 3) = blank;
    pixel(values, rampWidth, 8, 3) = blank;
    ImageOptions options;
    options.blank = blankValue;
    writeImage(path, SHORT_IMG, {rampWidth, rampHeight}, values, options);
}

// The stored ramp from -1536 to 1535 stands for physical values from -668 to 867.5, so half of the
// physical values are not whole numbers.
void writeScaled(const std::string& path)
{
    ImageOptions options;
    options.bscale = 0.5;
    options.bzero = 100.0;
    writeRamp16(path, -1536.0, options);
}

void writeUnsigned16(const std::string& path)
{
    std::vector<double> values = rampValues(rampWidth, rampHeight);
    for (double& value : values)
        value = 16.0 * value - unsignedZero;
    ImageOptions options;
    options.bzero = unsignedZero;
    writeImage(path, SHORT_IMG, {rampWidth, rampHeight}, values, options);
}

// Writes both scaling keywords with the values that change nothing, unlike the plain ramps, which
// have neither.
void writeUnscaled(const std::string& path)
{
    ImageOptions options;
    options.bscale = 1.0;
    options.bzero = 0.0;
    writeRamp16(path, -1536.0, options);
}

void writeBscaleWithoutValue(const std::string& path)
{
    ImageOptions options;
    options.bzero = valuelessBscaleBzero;
    // The card goes in as raw text, because setting options.bscale would write a value. BZERO is
    // set the normal way, which also makes createImageHdu switch scaling off.
    options.cards = {"BSCALE  =                      / value left out"};
    writeRamp16(path, -1536.0, options);
}

// With 256 pixels from 0 to 255, each byte value occurs exactly once.
void writeUint8(const std::string& path)
{
    writeImage(path, BYTE_IMG, {16, 16}, rampValues(16, 16));
}

void writeInt32(const std::string& path)
{
    std::vector<double> values = rampValues(16, 16);
    // The factor is (2^32 - 1) / 255, so 0 maps to -2147483648 and 255 to 2147483647, the two ends
    // of the 32-bit range.
    for (double& value : values)
        value = 16843009.0 * value - 2147483648.0;
    writeImage(path, LONG_IMG, {16, 16}, values);
}

void writeFloat64(const std::string& path)
{
    std::vector<double> values = rampValues(16, 16, -128.0);
    // Dividing by 8 gives -16 to 15.875 in steps that a double holds exactly, so a test can
    // compare without a tolerance.
    for (double& value : values)
        value /= 8.0;
    writeImage(path, DOUBLE_IMG, {16, 16}, values);
}

// Planes hold 768 pixels, below the step of 1000: plane 1 runs from 1000 to 1767 and plane 5 from
// 5000 to 5767.
void writeCube(const std::string& path)
{
    const std::vector<long> axes = {32, 24, 5};
    writeImage(path, SHORT_IMG, axes, planeValues(axes));
}

// A fourthAxis of 1 adds an axis without adding pixels; 2 doubles the planes from 3 to 6, numbered
// straight on through both steps of the fourth axis.
void writeFourAxes(const std::string& path, long fourthAxis)
{
    const std::vector<long> axes = {smallWidth, smallHeight, 3, fourthAxis};
    writeImage(path, SHORT_IMG, axes, planeValues(axes));
}

void writeMultiExtension(const std::string& path)
{
    ImageOptions science;
    science.cards = {"EXTNAME = 'SCI     '"};
    ImageOptions weight;
    weight.cards = {"EXTNAME = 'WEIGHT  '"};
    std::vector<double> weights = rampValues(32, 16);
    for (double& value : weights)
        value /= 2.0;

    const ImageHdu primary{BYTE_IMG, {}, {}};
    const ImageHdu first{SHORT_IMG, {rampWidth, rampHeight}, rampValues(rampWidth, rampHeight), science};
    const ImageHdu second{FLOAT_IMG, {32, 16}, weights, weight};
    // The table between the images rules out writeImages, so its order of work is repeated here:
    // check the images first, then create the file, write and close.
    for (const ImageHdu* hdu : {&primary, &first, &second})
        checkHdu(*hdu);
    FitsHandle file = FitsHandle::create(path);
    writeHdu(file, primary);
    writeHdu(file, first);
    // The table goes between the two images, so a reader that looks for images has to step over an
    // HDU that is none.
    appendCatalogueTable(file);
    writeHdu(file, second);
    file.close();
}

void writeTableOnly(const std::string& path)
{
    FitsHandle file = FitsHandle::create(path);
    writeHdu(file, ImageHdu{BYTE_IMG, {}, {}});
    appendCatalogueTable(file);
    file.close();
}

// One axis in the primary and five in the extension. The ramps are built flat, as just the number
// of values has to match: 100 and 2^5 = 32.
void writeUnsupportedAxes(const std::string& path)
{
    writeImages(path, {
        ImageHdu{SHORT_IMG, {100}, rampValues(100, 1)},
        ImageHdu{SHORT_IMG, {2, 2, 2, 2, 2}, rampValues(32, 1)},
    });
}

void writeAllNan(const std::string& path)
{
    writeImage(path, FLOAT_IMG, {smallWidth, smallHeight},
               std::vector<double>(smallWidth * smallHeight, std::numeric_limits<double>::quiet_NaN()));
}

void writeConstant(const std::string& path)
{
    writeImage(path, SHORT_IMG, {smallWidth, smallHeight}, std::vector<double>(smallWidth * smallHeight, 1234.0));
}

// Starts with NaN everywhere and fills the columns right of the border. The first filled pixel of
// row 0 equals mosaicSky, and values rise by one per column and per row.
void writeMosaicNanBorder(const std::string& path)
{
    std::vector<double> values(mosaicWidth * mosaicHeight, std::numeric_limits<double>::quiet_NaN());
    for (long y = 0; y < mosaicHeight; ++y)
        for (long x = mosaicBorderColumns; x < mosaicWidth; ++x)
            pixel(values, mosaicWidth, x, y) = mosaicSky + static_cast<double>(x - mosaicBorderColumns + y);
    writeImage(path, FLOAT_IMG, {mosaicWidth, mosaicHeight}, values);
}

void writeTileCompressed(const std::string& path)
{
    writeTiled(path, Compression::Rice);
}

// The compression comes from the path: FitsHandle::create compresses when the name ends in ".gz".
// Under another name this writes a plain file.
void writeGzipped(const std::string& path)
{
    writeRamp16(path, 0.0);
}

void writeUnpadded(const std::string& path)
{
    writeUint8(path);
    Bytes bytes = readFileBytes(path);
    bytes.resize(2880 + 16 * 16);
    writeFileBytes(path, bytes);
}

void writeForeignCards(const std::string& path)
{
    // Written behind CFITSIO's back, which would make the names upper case.
    writeUint8(path);
    Bytes bytes = readFileBytes(path);
    for (const char* card : {"HIERARCH ESO DET CHIP1 ID = 'ccd51' / detector chip", "HIERARCH ESO TEL AIRM START = 1.234",
                             "object  = 'M 31'", "Observer= 'night assistant'"})
        insertCardBefore(bytes, "END", card);
    writeFileBytes(path, bytes);
}

// An axis of 0 makes the pixel count 0, so the empty value list passes the check and writeStored
// writes no pixels.
void writeZeroLengthAxis(const std::string& path)
{
    writeImage(path, SHORT_IMG, {10, 0}, {});
}

void writeWide(const std::string& path)
{
    std::vector<double> values = rampValues(40000, 2);
    // Wraps the ramp into byte range. As 40000 is 156 * 256 + 64, the second row starts at 64 and
    // the two rows differ.
    for (double& value : values)
        value = std::fmod(value, 256.0);
    writeImage(path, BYTE_IMG, {40000, 2}, values);
}

void writeBlankInt16(const std::string& path)
{
    std::vector<double> values = skyValues(rampWidth * rampHeight, 1049.0, 28.0, true);
    // Over 3072 pixels the step of 613 hits the indices 100, 713, 1326, 1939 and 2552, five in
    // all, each in a different column.
    for (size_t i = 100; i < values.size(); i += 613)
        values[i] = static_cast<double>(blankValue);
    ImageOptions options;
    options.blank = blankValue;
    writeImage(path, SHORT_IMG, {rampWidth, rampHeight}, values, options);
}

void writeConstantPlane(const std::string& path)
{
    writeImage(path, FLOAT_IMG, {32, 24}, std::vector<double>(32 * 24, 700.5));
}

void writeAllNanPlane(const std::string& path)
{
    std::vector<double> values = rampValues(32, 24, 100.0);
    // The ramp fills plane 1 with 100 to 867; doubling the length appends plane 2 as NaN.
    values.resize(2 * values.size(), std::numeric_limits<double>::quiet_NaN());
    writeImage(path, FLOAT_IMG, {32, 24, 2}, values);
}

void writeSingleTile(const std::string& path, int bitpix, Compression compression)
{
    const std::vector<long> axes = {singleTileWidth, singleTileHeight};
    writeCompressedCopy(path, unsignedRamp(bitpix, axes), compression, axes);
}

void writeManyColumns(const std::string& path)
{
    const char* cycle[] = {"E", "J", "D", "8A", "I", "B", "L", "2E"};
    std::vector<std::string> forms;
    for (long c = 0; c < manyColumns; ++c)
        forms.push_back(cycle[c % 8]);
    FitsHandle file = FitsHandle::create(path);
    writeHdu(file, ImageHdu{BYTE_IMG, {}, {}});
    appendTable(file, 2, forms, "WIDE");
    int status = 0;
    int cards = 0;
    fits_get_hdrspace(file.get(), &cards, nullptr, &status);
    for (int card = cards; card < manyCards; ++card)
        fits_write_key_lng(file.get(), ("CARD" + std::to_string(card)).c_str(), card, "one of many", &status);
    file.check(status, "writing the table's cards");
    writeHdu(file, ImageHdu{SHORT_IMG, {rampWidth, rampHeight}, rampValues(rampWidth, rampHeight)});
    file.close();
}

void writeSolarTables(const std::string& path)
{
    // The column forms of the imager's three tables, in order.
    const char* tables[] = {
        "D D B J 5A I I I I I I I I 18A I I E 2I E 2E 2D I J E J 9J I J E 10A I 2E 3E J E I E B 27E B I 9E E E "
        "9J 9J 9J I J E 2E 2E I B B 2E 9E J 9B B E I 27B 18B I I I I I I I I E I I 6E I E I I 20A 27B D I 2D I "
        "I B B B I E E E E E B 9E 9E 9D E 9I 9J I 4A B 10B I 2D 2D J 128A B I B 2D 4A I 2D B D D 5A 3A 2E I I I "
        "I I I I 9E E J B I I I I E E 27E 27E E E E E E E E I I I I I I I I I I I I I I I B E B B B E B 4475A "
        "2E 2D",
        "I 9J 2E 2D 2E E 9E",
        "I 9A 15A E E 35A 36A 2I J E I 9J 9B 9J 9B 9E 27J I 9J D I I I 2E J D 9I 2D B 2D 2J D B E 32A 2E E I E "
        "E E I I E 11A E 9E 27E E 9E E 9E 9B 9E E 150D 36B J J J J E E E E D D B B I I I 9E 9E D D B B I I I 9E "
        "9E 54E J D D B 2E 9E J 2D E 9E 5A 2236A",
    };
    constexpr long side = 64;
    std::vector<double> values(side * side);
    for (long y = 0; y < side; ++y)
        for (long x = 0; x < side; ++x)
            pixel(values, side, x, y) = 1000.0 / (1.0 + static_cast<double>((x - 40) * (x - 40) + (y - 24) * (y - 24)) / 16.0);
    FitsHandle file = FitsHandle::create(path);
    writeHdu(file, ImageHdu{FLOAT_IMG, {side, side}, values});
    const char* names[] = {"CONTROL", "INFO", "PARAMS"};
    for (size_t t = 0; t < 3; ++t)
        appendTable(file, 1, splitForms(tables[t]), names[t]);
    file.close();
}

void writeNanZscale(const std::string& path, bool withUndefinedPixel)
{
    const std::vector<double> sky = skyValues(rampWidth * rampHeight, 1000.0, 10.0, false);
    std::vector<float> values(sky.begin(), sky.end());
    // CFITSIO quantizes a float as undefined only when it is written as the
    // null value it is given, and it gives the image a ZBLANK only when it
    // is given a null value.
    float nullValue = -9999.0f;
    if (withUndefinedPixel)
        values[5 * rampWidth + 5] = nullValue;
    {
        FitsHandle file = FitsHandle::create(path);
        ImageOptions options;
        options.compression = Compression::Rice;
        int status = 0;
        // A dithering seed of its own, not the clock's: the same bytes every run.
        fits_set_dither_seed(file.get(), 1, &status);
        file.check(status, "choosing the dithering");
        createImageHdu(file, FLOAT_IMG, {rampWidth, rampHeight}, options);
        fits_write_imgnull(file.get(), TFLOAT, 1, static_cast<LONGLONG>(values.size()), values.data(),
                           withUndefinedPixel ? &nullValue : nullptr, &status);
        file.check(status, "writing pixels");
        file.close();
    }
    const TileTable table = tileTable(path);
    FitsHandle file = FitsHandle::openReadOnly(path);
    int status = 0;
    int type = 0;
    fits_movabs_hdu(file.get(), 2, &type, &status);
    file.check(status, "moving to the compressed image");
    const long long zscale = columnOffset(file, "ZSCALE");
    file.close();
    Bytes bytes = readFileBytes(path);
    // A quiet NaN, big-endian.
    const long long at = table.rowsStart + nanZscaleRow * table.rowBytes + zscale;
    putBigEndian32(bytes, at, 0x7ff80000u);
    putBigEndian32(bytes, at + 4, 0);
    writeFileBytes(path, bytes);
}

void writeTruncatedData(const std::string& path)
{
    writeRamp16(path, 0.0);
    Bytes bytes = readFileBytes(path);
    // Keeps the 2880-byte header block and 3000 of the 6144 data bytes. That is 1500 pixels, so
    // the cut falls inside row 23, counted from 0, after 28 of its 64 pixels.
    bytes.resize(2880 + 3000);
    writeFileBytes(path, bytes);
}

void writeTruncatedHeader(const std::string& path)
{
    writeRamp16(path, 0.0);
    Bytes bytes = readFileBytes(path);
    // 1000 bytes are less than one 2880-byte header block and end halfway through a card, as 12
    // cards take 960.
    bytes.resize(1000);
    writeFileBytes(path, bytes);
}

void writeGarbage(const std::string& path)
{
    SampleRandom random(damageSeed);
    // The size is two whole FITS blocks, so the content and not the length is what makes the file
    // invalid.
    Bytes bytes(5760);
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(random.next() >> 56);
    writeFileBytes(path, bytes);
}

void writeEmpty(const std::string& path)
{
    writeFileBytes(path, {});
}

void writeText(const std::string& path)
{
    const char* text =
        "Observing log, night of 14 March\n"
        "21:35  star field, V, 120 s, seeing 2.5 arcsec\n"
        "21:40  flat fields postponed: clouds\n";
    writeFileBytes(path, Bytes(text, text + std::strlen(text)));
}

// The claimed size is 900 million pixels of two bytes, 1.8 GB, while the data unit stays that of
// the small ramp. Replacing the cards in place leaves the header well formed.
void writeLyingHeader(const std::string& path)
{
    writeRamp16(path, 0.0);
    Bytes bytes = readFileBytes(path);
    replaceIntegerCard(bytes, "NAXIS1", 30000);
    replaceIntegerCard(bytes, "NAXIS2", 30000);
    writeFileBytes(path, bytes);
}

void writeDamagedCompressed(const std::string& path)
{
    // Gzip tiles carry a CRC, so damage to them cannot decompress unnoticed.
    writeTiled(path, Compression::Gzip);
    const ByteRange tile = firstTileBytes(path);
    Bytes bytes = readFileBytes(path);
    SampleRandom random(damageSeed);
    // Overwrites the middle half of the tile and keeps the outer quarters, so the stream still
    // begins and ends as gzip wrote it. For a tile of 100 bytes, bytes 25 to 74 change.
    for (long long i = tile.length / 4; i < tile.length * 3 / 4; ++i)
        bytes.at(static_cast<size_t>(tile.start + i)) = static_cast<unsigned char>(random.next() >> 56);
    writeFileBytes(path, bytes);
}

void writeTextAxis(const std::string& path)
{
    writeTiled(path, Compression::Rice);
    Bytes bytes = readFileBytes(path);
    // ZNAXIS1 stands in the header of the extension, which replaceCardValue reaches because it
    // does not stop at the first END.
    replaceCardValue(bytes, "ZNAXIS1", std::string(40, 'A'));
    writeFileBytes(path, bytes);
}

void writeTextNaxis(const std::string& path)
{
    writeUint8(path);
    Bytes bytes = readFileBytes(path);
    // The unquoted letters are neither a FITS number nor a string. NAXIS1 is in the primary
    // header, so the first match is the right card.
    replaceCardValue(bytes, "NAXIS1", std::string(40, 'A'));
    writeFileBytes(path, bytes);
}

void writeZeroTile(const std::string& path)
{
    writeTiled(path, Compression::Rice);
    Bytes bytes = readFileBytes(path);
    // Nineteen spaces put the 0 in column 30, where a FITS integer ends, so the card is well
    // formed and just its value is impossible.
    replaceCardValue(bytes, "ZTILE1", std::string(19, ' ') + "0");
    writeFileBytes(path, bytes);
}

void writeDamagedRice(const std::string& path)
{
    writeTiled(path, Compression::Rice);
    const ByteRange tile = firstTileBytes(path);
    Bytes bytes = readFileBytes(path);
    // Two bytes of first pixel, then the block code 1 (four bits) and only zeros.
    const size_t codes = static_cast<size_t>(tile.start + 2);
    // The high four bits are the block code and the low four already belong to the run of zeros.
    // Such a run ends at the next 1 bit, and as none follows in the tile, the decoder runs out of
    // bytes while looking for it.
    bytes.at(codes) = 0x10;
    for (long long i = 3; i < tile.length; ++i)
        bytes.at(static_cast<size_t>(tile.start + i)) = 0;
    writeFileBytes(path, bytes);
}

void writeDamagedPlio(const std::string& path)
{
    ImageOptions options;
    options.compression = Compression::Plio;
    // The offset is 0 because PLIO holds no negative values.
    writeRamp16(path, 0.0, options);
    const ByteRange tile = firstTileBytes(path);
    Bytes bytes = readFileBytes(path);
    // The third 16-bit word of a line list holds its length in words; the
    // instructions become "set the high bits of the value", which draw no
    // pixel, so nothing stops the decoder before that length.
    bytes.at(static_cast<size_t>(tile.start + 4)) = 0x7f;
    // With the byte before it this makes 0x7fff, or 32767 words, the highest positive 16-bit
    // length.
    bytes.at(static_cast<size_t>(tile.start + 5)) = 0xff;
    // The PLIO column holds 16-bit elements, so tile.length counts words here and the byte offsets
    // are doubled. The loop starts at word 3 to keep the length just written in word 2.
    for (long long word = 3; word < tile.length; ++word) {
        bytes.at(static_cast<size_t>(tile.start + 2 * word)) = 0x10;
        bytes.at(static_cast<size_t>(tile.start + 2 * word + 1)) = 0x00;
    }
    writeFileBytes(path, bytes);
}

void writeDamagedHcompress(const std::string& path)
{
    ImageOptions options;
    options.compression = Compression::Hcompress;
    writeRamp16(path, 0.0, options);
    const ByteRange tile = firstTileBytes(path);
    Bytes bytes = readFileBytes(path);
    // After the two magic bytes: the tile's two sides, 32 bits each.
    putBigEndian32(bytes, tile.start + 2, static_cast<std::uint32_t>(bigEndian32(bytes, tile.start + 2) * 64));
    // Just the first side is multiplied, so a side of 16 becomes 1024, while the second side and
    // the coded data stay as they were.
    writeFileBytes(path, bytes);
}

void writeHugeDescriptor(const std::string& path)
{
    writeTiled(path, Compression::Rice);
    const TileTable table = tileTable(path);
    Bytes bytes = readFileBytes(path);
    // Changes the length word to 2^31 - 1 and leaves the offset word after it, so the tile starts
    // in the right place but claims far more bytes than the file has.
    putBigEndian32(bytes, descriptorAt(table, 0), 0x7fffffffu);
    writeFileBytes(path, bytes);
}

void writeSharedTiles(const std::string& path)
{
    writeTiled(path, Compression::Rice);
    const TileTable table = tileTable(path);
    Bytes bytes = readFileBytes(path);
    const long long first = descriptorAt(table, 0);
    // Copies the 8-byte descriptor of row 0, length and offset together, over that of each later
    // row. The heap keeps the other tiles' bytes, but no descriptor points at them any more.
    for (long long row = 1; row < table.rows; ++row)
        for (long long i = 0; i < 8; ++i)
            bytes.at(static_cast<size_t>(descriptorAt(table, row) + i)) = bytes.at(static_cast<size_t>(first + i));
    writeFileBytes(path, bytes);
}

void writeGzipClaim(const std::string& path)
{
    writeGzipped(path);
    Bytes bytes = readFileBytes(path);
    // A gzip file ends with its uncompressed size as a 32-bit number. Four bytes of 0xff make that
    // 4294967295 in either byte order. The path must end in ".gz", or these would be the last
    // bytes of a plain FITS file.
    for (size_t i = bytes.size() - 4; i < bytes.size(); ++i)
        bytes[i] = 0xff;
    writeFileBytes(path, bytes);
}

namespace {

Bytes zeroTiledBytes(const std::string& path)
{
    writeTiled(path, Compression::Rice);
    Bytes bytes = readFileBytes(path);
    replaceCardValue(bytes, "ZTILE1", std::string(19, ' ') + "0");
    return bytes;
}

void writeZeroTiledWithCard(const std::string& path, const std::string& keyword, const std::string& card)
{
    Bytes bytes = zeroTiledBytes(path);
    replaceCard(bytes, keyword, card);
    writeFileBytes(path, bytes);
}

void writeTiledWithCardBefore(const std::string& path, Compression compression, const std::string& keyword,
                              const std::string& card)
{
    writeTiled(path, compression);
    Bytes bytes = readFileBytes(path);
    insertCardBefore(bytes, keyword, card);
    writeFileBytes(path, bytes);
}

void writeUint8WithCardBefore(const std::string& path, const std::string& keyword, const std::string& card)
{
    writeUint8(path);
    Bytes bytes = readFileBytes(path);
    insertCardBefore(bytes, keyword, card);
    writeFileBytes(path, bytes);
}

// The multi-extension sample with a card added to its table (HDU 3).
void writeTableWithCard(const std::string& path, const std::string& card)
{
    writeMultiExtension(path);
    Bytes bytes = readFileBytes(path);
    // The table's TFIELDS is the first one in the file.
    insertCardBefore(bytes, "TTYPE1", card);
    writeFileBytes(path, bytes);
}

}  // namespace

void writeUnpaddedZimage(const std::string& path)
{
    writeZeroTiledWithCard(path, "ZIMAGE", "ZIMAGE=                      T");
}

void writeNbspTile(const std::string& path)
{
    writeZeroTiledWithCard(path, "ZTILE1", "ZTILE1  \xa0=                   0");
}

void writeNbspZimage(const std::string& path)
{
    writeZeroTiledWithCard(path, "ZIMAGE", "ZIMAGE\xa0=                    T");
}

void writeHierarchZimage(const std::string& path)
{
    writeZeroTiledWithCard(path, "ZIMAGE", "HIERARCH ZIMAGE = T");
}

void writeLowercaseTile(const std::string& path)
{
    writeTiledWithCardBefore(path, Compression::Rice, "ZTILE1", "ztile1  =                    0");
}

void writeUnpaddedTile(const std::string& path)
{
    writeTiledWithCardBefore(path, Compression::Rice, "ZTILE1", "ZTILE1=                      0");
}

void writeHierarchTile(const std::string& path)
{
    writeTiledWithCardBefore(path, Compression::Rice, "ZTILE1", "HIERARCH ZTILE1 = 0");
}

void writeBlankXtension(const std::string& path)
{
    Bytes bytes = zeroTiledBytes(path);
    // The first XTENSION card is the tile table's.
    replaceCard(bytes, "XTENSION", "XTENSION= ' BINTABLE'");
    writeFileBytes(path, bytes);
}

void writeLowercaseCompression(const std::string& path)
{
    writeTiledWithCardBefore(path, Compression::Gzip, "ZCMPTYPE", "zcmptype= 'RICE_1'");
}

void writeTheapBeyond(const std::string& path)
{
    // The table's rows and its empty heap end within its first block.
    writeTableWithCard(path, "THEAP   =                 5760");
}

void writeTheapSpelled(const std::string& path)
{
    writeTableWithCard(path, "THEAPX  =                 5760");
}

void writeHierarchPcount(const std::string& path)
{
    writeUint8WithCardBefore(path, "END", "HIERARCH PCOUNT = 2880");
}

void writeUnpaddedPcount(const std::string& path)
{
    writeUint8WithCardBefore(path, "END", "PCOUNT=                   2880");
}

void writeEndEquals(const std::string& path)
{
    writeUint8WithCardBefore(path, "NAXIS2", "END=");
}

void writeGzipBomb(const std::string& path, unsigned long long zeroBytes)
{
    // Written plain beside it first: CFITSIO compresses a file it writes under a .gz name.
    const std::string plain = path + ".plain";
    writeImage(plain, SHORT_IMG, {2, 2}, {0.0, 1.0, 2.0, 3.0});
    Bytes image = readFileBytes(plain);
    std::remove(plain.c_str());
    // A raw deflate stream in blocks that each end on a full flush, which
    // forgets what came before: the block of a mebibyte of zeros, made
    // once, stands for every one of them.
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start deflate");
    const auto compress = [&](Bytes input, int flush) {
        Bytes output(deflateBound(&stream, static_cast<uLong>(input.size())) + 64);
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        deflate(&stream, flush);
        output.resize(output.size() - stream.avail_out);
        return output;
    };
    constexpr unsigned long long zeroChunk = 1ull << 20;
    const Bytes header = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3};
    const Bytes imageBlocks = compress(image, Z_FULL_FLUSH);
    const Bytes zeroBlock = compress(Bytes(zeroChunk), Z_FULL_FLUSH);
    const Bytes rest = compress(Bytes(static_cast<size_t>(zeroBytes % zeroChunk)), Z_FINISH);
    deflateEnd(&stream);

    uLong crc = crc32(0, image.data(), static_cast<uInt>(image.size()));
    const Bytes zeros(zeroChunk);
    const uLong zeroCrc = crc32(0, zeros.data(), static_cast<uInt>(zeroChunk));
    for (unsigned long long i = 0; i < zeroBytes / zeroChunk; ++i)
        crc = crc32_combine(crc, zeroCrc, static_cast<z_off_t>(zeroChunk));
    crc = crc32_combine(crc, crc32(0, zeros.data(), static_cast<uInt>(zeroBytes % zeroChunk)),
                        static_cast<z_off_t>(zeroBytes % zeroChunk));
    const unsigned long long total = image.size() + zeroBytes;
    Bytes trailer;
    for (unsigned long long word : {static_cast<unsigned long long>(crc), total})
        for (int i = 0; i < 4; ++i)
            trailer.push_back(static_cast<unsigned char>(word >> (8 * i)));

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    const auto put = [&](const Bytes& bytes) {
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
            throw std::runtime_error("cannot write " + path);
    };
    put(header);
    put(imageBlocks);
    for (unsigned long long i = 0; i < zeroBytes / zeroChunk; ++i)
        put(zeroBlock);
    put(rest);
    put(trailer);
    if (std::fclose(file.release()) != 0)
        throw std::runtime_error("cannot write " + path);
}

void writeCubeWithoutLastPlane(const std::string& path)
{
    ImageOptions options;
    options.compression = Compression::Rice;
    const std::vector<long> axes = {32, 24, 3};
    writeImage(path, SHORT_IMG, axes, planeValues(axes), options);
    const TileTable table = tileTable(path);
    Bytes bytes = readFileBytes(path);
    // One tile a row: the last plane's are the last 24 rows of the table.
    for (long long row = table.rows - axes[1]; row < table.rows; ++row)
        for (long long i = 0; i < 8; ++i)
            bytes.at(static_cast<size_t>(descriptorAt(table, row) + i)) = 0;
    writeFileBytes(path, bytes);
}

void writeLargeFloatStarField(const std::string& path)
{
    writeStarField(path, 4096, 4096, StarFieldFormat::Float32);
}

void writeLargeInt16StarField(const std::string& path)
{
    writeStarField(path, 4096, 4096, StarFieldFormat::Signed16);
}

const std::vector<SampleKind>& sampleKinds()
{
    static const std::vector<SampleKind> kinds = {
        {"starfield.fits", "512 x 384 unsigned 16-bit star field (the default sample)", writeDefaultStarField, false},
        {"float-nan.fits", "64 x 48 float ramp with a NaN column and NaN pixels", writeFloatWithNans, false},
        {"float-inf.fits", "64 x 48 float ramp with NaN, +Inf and -Inf pixels", writeFloatWithInfinities, false},
        {"int16-blank.fits", "64 x 48 16-bit ramp with BLANK pixels", writeInt16WithBlank, false},
        {"scaled.fits", "64 x 48 16-bit ramp, BSCALE 0.5, BZERO 100", writeScaled, false},
        {"uint16.fits", "64 x 48 unsigned 16-bit ramp (BZERO 32768 only)", writeUnsigned16, false},
        {"unscaled.fits", "64 x 48 16-bit ramp, BSCALE 1, BZERO 0", writeUnscaled, false},
        {"bscale-novalue.fits", "64 x 48 16-bit ramp, BSCALE without a value, BZERO 1000", writeBscaleWithoutValue, false},
        {"uint8.fits", "16 x 16 8-bit ramp 0..255", writeUint8, false},
        {"int32.fits", "16 x 16 32-bit ramp over the full range", writeInt32, false},
        {"float64.fits", "16 x 16 64-bit float ramp", writeFloat64, false},
        {"cube.fits", "32 x 24 x 5 16-bit cube, plane p offset by 1000 p", writeCube, false},
        {"naxis4-single.fits", "16 x 12 x 3 x 1 16-bit image", [](const std::string& path) { writeFourAxes(path, 1); }, false},
        {"naxis4-double.fits", "16 x 12 x 3 x 2 16-bit image (fourth axis not 1)", [](const std::string& path) { writeFourAxes(path, 2); }, false},
        {"multi-extension.fits", "empty primary, 16-bit image, binary table, float image", writeMultiExtension, false},
        {"table-only.fits", "empty primary and a binary table", writeTableOnly, false},
        {"unsupported-axes.fits", "NAXIS 1 primary and NAXIS 5 extension", writeUnsupportedAxes, false},
        {"all-nan.fits", "16 x 12 float image, every pixel NaN", writeAllNan, false},
        {"constant.fits", "16 x 12 16-bit image, every pixel 1234", writeConstant, false},
        {"mosaic_nan_border.fits", "50 x 40 float mosaic tile, its left 40 % NaN", writeMosaicNanBorder, false},
        {"tile-compressed.fits", "128 x 96 16-bit ramp, Rice tile-compressed", writeTileCompressed, false},
        {"gzipped.fits.gz", "64 x 48 16-bit ramp in a gzip-compressed file", writeGzipped, false},
        {"zero-axis.fits", "16-bit image with NAXIS2 = 0", writeZeroLengthAxis, false},
        {"unpadded.fits", "16 x 16 8-bit ramp whose last block has no padding", writeUnpadded, false},
        {"foreign-cards.fits", "16 x 16 8-bit ramp with HIERARCH and lower-case cards", writeForeignCards, false},
        {"wide.fits", "40000 x 2 8-bit image", writeWide, false},
        {"blank_int16.fits", "64 x 48 16-bit sky with 5 BLANK pixels", writeBlankInt16, false},
        {"constant_plane.fits", "32 x 24 float image, every pixel 700.5", writeConstantPlane, false},
        {"all_nan_plane.fits", "32 x 24 x 2 float cube, plane 2 all NaN", writeAllNanPlane, false},
        {"fpack-h-uint16.fits", "100 x 10 unsigned 16-bit ramp, one HCOMPRESS tile", [](const std::string& path) { writeSingleTile(path, 16, Compression::Hcompress); }, false},
        {"fpack-w-uint16.fits", "100 x 10 unsigned 16-bit ramp, one Rice tile", [](const std::string& path) { writeSingleTile(path, 16, Compression::Rice); }, false},
        {"fpack-h-uint32.fits", "100 x 10 unsigned 32-bit ramp, one HCOMPRESS tile", [](const std::string& path) { writeSingleTile(path, 32, Compression::Hcompress); }, false},
        {"fpack-w-uint32.fits", "100 x 10 unsigned 32-bit ramp, one Rice tile", [](const std::string& path) { writeSingleTile(path, 32, Compression::Rice); }, false},
        {"many-columns.fits", "999-column table of 10,000 cards, then a 16-bit image", writeManyColumns, false},
        {"solar-tables.fits", "64 x 64 float image beside tables of 176, 7 and 96 columns", writeSolarTables, false},
        {"nan-zscale.fits", "64 x 48 quantized float sky, one row's ZSCALE NaN", [](const std::string& path) { writeNanZscale(path, false); }, false},
        {"truncated-data.fits", "16-bit image cut in the middle of its data", writeTruncatedData, true},
        {"truncated-header.fits", "16-bit image cut inside its header", writeTruncatedHeader, true},
        {"garbage.fits", "5760 random bytes", writeGarbage, true},
        {"empty.fits", "an empty file", writeEmpty, true},
        {"text.fits", "a text file", writeText, true},
        {"lying-header.fits", "header claims 30000 x 30000 pixels, file holds 64 x 48", writeLyingHeader, true},
        {"damaged-compressed.fits", "gzip tile-compressed image with damaged compressed bytes", writeDamagedCompressed, true},
    };
    return kinds;
}

const std::vector<SampleKind>& hostileSampleKinds()
{
    static const std::vector<SampleKind> kinds = {
        {"text-axis.fits", "tile-compressed image whose ZNAXIS1 is 40 letters", writeTextAxis, true},
        {"text-naxis.fits", "8-bit image whose NAXIS1 is 40 letters", writeTextNaxis, true},
        {"zero-tile.fits", "tile-compressed image with ZTILE1 = 0", writeZeroTile, true},
        {"damaged-rice.fits", "Rice tile whose codes run past its bytes", writeDamagedRice, true},
        {"damaged-plio.fits", "PLIO tile whose line list claims 32767 words", writeDamagedPlio, true},
        {"damaged-hcompress.fits", "HCOMPRESS tile that claims 64 times its rows", writeDamagedHcompress, true},
        {"huge-descriptor.fits", "tile descriptor asking for 2 GiB", writeHugeDescriptor, true},
        {"shared-tiles.fits", "every tile descriptor pointing at the same bytes", writeSharedTiles, true},
        {"gzip-claim.fits.gz", "gzip file whose trailer claims 4 GiB", writeGzipClaim, true},
        {"unpadded-zimage.fits", "tile table with ZTILE1 = 0 whose ZIMAGE is written ZIMAGE=", writeUnpaddedZimage, true},
        {"nbsp-tile.fits", "tile table whose ZTILE1 = 0 stands behind 0xA0 and '='", writeNbspTile, true},
        {"nbsp-zimage.fits", "tile table with ZTILE1 = 0 whose ZIMAGE has 0xA0 before '='", writeNbspZimage, true},
        {"hierarch-zimage.fits", "tile table with ZTILE1 = 0 and HIERARCH ZIMAGE = T", writeHierarchZimage, true},
        {"ztile-lowercase.fits", "tile table with ztile1 = 0 before ZTILE1", writeLowercaseTile, true},
        {"ztile-unpadded.fits", "tile table with ZTILE1= 0 before ZTILE1", writeUnpaddedTile, true},
        {"ztile-hierarch.fits", "tile table with HIERARCH ZTILE1 = 0 before ZTILE1", writeHierarchTile, true},
        {"xtension-blank.fits", "tile table with ZTILE1 = 0 and XTENSION= ' BINTABLE'", writeBlankXtension, true},
        {"zcmptype-lowercase.fits", "gzip tile table with zcmptype = 'RICE_1' before ZCMPTYPE", writeLowercaseCompression, true},
        {"theap-beyond.fits", "binary table whose THEAP lies beyond its data", writeTheapBeyond, true},
        {"theap-spelled.fits", "binary table with a THEAPX card", writeTheapSpelled, true},
        {"pcount-hierarch.fits", "8-bit image with HIERARCH PCOUNT = 2880", writeHierarchPcount, true},
        {"pcount-unpadded.fits", "8-bit image with PCOUNT= 2880", writeUnpaddedPcount, true},
        {"end-equals.fits", "8-bit image with an END= card inside its header", writeEndEquals, true},
    };
    return kinds;
}

// Kept apart from the other lists because of the size: 4096 x 4096 pixels take 64 MiB as float and
// 32 MiB as 16-bit data, and the writer holds the rendered counts and the stored copy in memory
// together.
const std::vector<SampleKind>& largeSampleKinds()
{
    static const std::vector<SampleKind> kinds = {
        {"starfield-large-float.fits", "4096 x 4096 float star field with NaN bad pixels", writeLargeFloatStarField, false},
        {"starfield-large-int16.fits", "4096 x 4096 signed 16-bit star field", writeLargeInt16StarField, false},
    };
    return kinds;
}

}  // namespace samples
