#include "FitsFile.h"

// Before CFITSIO's header: on Windows the platform's header declares the
// type TBYTE, which fitsio.h defines as a macro for one of its type codes.
#include "Platform.h"

#include <fitsio.h>
// The driver interface is declared in CFITSIO's own header, outside the
// C linkage of fitsio.h.
extern "C" {
#include <fitsio2.h>
}

#include <cstdio>
#include <cstdlib>

// CFITSIO's table of random offsets for dequantizing dithered tiles: made
// at the first such tile and kept for the life of the process, which the
// module's is not.
extern "C" float* fits_rand_value;

#include "CheckedImage.h"

namespace {

// At unload, the table goes back with the module.
struct RandomOffsets {
    ~RandomOffsets()
    {
        std::free(fits_rand_value);
        fits_rand_value = nullptr;
    }
} randomOffsets;

fitsfile* fileOf(void* handle)
{
    return static_cast<fitsfile*>(handle);
}

// CFITSIO's text for the status, then every message on its error stack,
// one line each: the stack says which keyword or which record it met.
void reportFailure(const char* call, int status)
{
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(status, text);
    char line[FLEN_STATUS + FLEN_ERRMSG + 48];
    std::snprintf(line, sizeof line, "CFITSIO: %s failed with status %d: %s\n", call, status, text);
    OutputDebugStringA(line);
    char message[FLEN_ERRMSG] = {};
    while (fits_read_errmsg(message) != 0) {
        std::snprintf(line, sizeof line, "CFITSIO: %s\n", message);
        OutputDebugStringA(line);
    }
}

// CFITSIO's I/O driver for checked images, registered once per load of the
// module in the driver table of the module's own CFITSIO. CFITSIO names an
// open file of a driver by an int, so the images it has open stand in a
// table, each by its slot; the name CFITSIO is given is the slot's number
// behind the driver's prefix. CFITSIO, built without its thread support,
// is called on the host's one thread only, so the table takes no lock.
char checkedPrefix[] = "checked://";
constexpr int openImageSlots = 256;

struct OpenImage {
    CheckedImage* image;
    uint64_t position;
    fitsfile* file;  // once CFITSIO has opened it
};

OpenImage openImages[openImageSlots];

// An editor may unload the module in the middle of an import. The files
// CFITSIO still has open then are closed with the module, so that CFITSIO's
// memory does not stay behind; closing a read-only file touches only that
// memory, not the checked image, which is the host's.
struct FilesClosedWithModule {
    ~FilesClosedWithModule()
    {
        for (OpenImage& open : openImages)
            if (open.file != nullptr) {
                int status = 0;
                ffclos(open.file, &status);
            }
    }
} filesClosedWithModule;

int claimSlot(CheckedImage* image)
{
    for (int slot = 0; slot < openImageSlots; ++slot)
        if (openImages[slot].image == nullptr) {
            openImages[slot] = {image, 0, nullptr};
            return slot;
        }
    return -1;
}

void releaseSlot(int slot)
{
    openImages[slot] = {};
}

int openChecked(char* name, int mode, int* handle)
{
    char* end = nullptr;
    const long slot = std::strtol(name, &end, 10);
    if (mode != READONLY || end == name || *end != '\0' || slot < 0 || slot >= openImageSlots ||
        openImages[slot].image == nullptr)
        return FILE_NOT_OPENED;
    openImages[slot].position = 0;
    *handle = static_cast<int>(slot);
    return 0;
}

int closeChecked(int)
{
    return 0;
}

int checkedSize(int handle, LONGLONG* size)
{
    *size = static_cast<LONGLONG>(openImages[handle].image->size());
    return 0;
}

int seekChecked(int handle, LONGLONG offset)
{
    if (offset < 0 || static_cast<uint64_t>(offset) > openImages[handle].image->size())
        return END_OF_FILE;
    openImages[handle].position = static_cast<uint64_t>(offset);
    return 0;
}

int readChecked(int handle, void* buffer, long count)
{
    OpenImage& open = openImages[handle];
    if (count < 0 || static_cast<uint64_t>(count) > open.image->size() - open.position)
        return END_OF_FILE;
    if (!open.image->read(open.position, static_cast<uint8_t*>(buffer), static_cast<size_t>(count)))
        return READ_ERROR;
    open.position += static_cast<uint64_t>(count);
    return 0;
}

int registerCheckedDriver()
{
    return fits_register_driver(checkedPrefix, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, openChecked,
                                nullptr, nullptr, closeChecked, nullptr, checkedSize, nullptr, seekChecked,
                                readChecked, nullptr);
}

}  // namespace

static_assert(FitsFile::notFitsStatus == UNKNOWN_REC);

void checkFitsStatus(int status)
{
    if (status != 0)
        throw status;
}

bool FitsFile::succeeded(int before, const char* call)
{
    if (before == 0 && status_ != 0)
        reportFailure(call, status_);
    return status_ == 0;
}

FitsFile::FitsFile() = default;

FitsFile::~FitsFile()
{
    close();
}

bool FitsFile::open(std::unique_ptr<CheckedImage> image)
{
    const int before = status_;
    static const int registration = registerCheckedDriver();
    if (status_ == 0)
        status_ = registration;
    image_ = std::move(image);
    slot_ = status_ == 0 ? claimSlot(image_.get()) : -1;
    if (status_ == 0 && slot_ < 0)
        status_ = TOO_MANY_FILES;
    if (status_ == 0) {
        char name[sizeof checkedPrefix + 16];
        std::snprintf(name, sizeof name, "%s%d", checkedPrefix, slot_);
        fitsfile* file = nullptr;
        ffopen(&file, name, READONLY, &status_);
        handle_ = file;
        openImages[slot_].file = file;
    }
    return succeeded(before, "opening the file");
}

void FitsFile::close()
{
    status_ = 0;
    if (handle_ != nullptr) {
        // A status of its own: the file is closed whatever the shared status holds.
        int closeStatus = 0;
        ffclos(fileOf(handle_), &closeStatus);
        handle_ = nullptr;
    }
    if (slot_ >= 0)
        releaseSlot(slot_);
    slot_ = -1;
    image_.reset();
}

bool FitsFile::hduCount(int& count)
{
    const int before = status_;
    ffthdu(fileOf(handle_), &count, &status_);
    return succeeded(before, "counting the HDUs");
}

bool FitsFile::moveTo(int hdu, bool& isImage)
{
    const int before = status_;
    int type = ANY_HDU;
    ffmahd(fileOf(handle_), hdu, &type, &status_);
    isImage = type == IMAGE_HDU;
    return succeeded(before, "moving to an HDU");
}

bool FitsFile::axisCount(int& naxis)
{
    const int before = status_;
    ffgidm(fileOf(handle_), &naxis, &status_);
    return succeeded(before, "reading NAXIS");
}

bool FitsFile::imageParams(int& bitpix, int& naxis, int64_t (&axes)[4])
{
    const int before = status_;
    LONGLONG lengths[4] = {};
    ffgiprll(fileOf(handle_), 4, &bitpix, &naxis, lengths, &status_);
    for (int i = 0; i < 4; ++i)
        axes[i] = lengths[i];
    return succeeded(before, "reading the image parameters");
}

FitsFile::KeyValue FitsFile::readDoubleKey(const char* name, double& value)
{
    int keyStatus = 0;
    double read = 0.0;
    ffgky(fileOf(handle_), TDOUBLE, name, &read, nullptr, &keyStatus);
    if (keyStatus == 0) {
        value = read;
        return KeyValue::found;
    }
    // A keyword the header lacks is an answer, not a failure: its messages
    // would only stand in front of a real failure's.
    fits_clear_errmsg();
    return keyStatus == VALUE_UNDEFINED ? KeyValue::noValue : KeyValue::missing;
}

FitsFile::Scaling FitsFile::scaling()
{
    double bscale = 1.0;
    double bzero = 0.0;
    const KeyValue scaleKey = readDoubleKey("BSCALE", bscale);
    const KeyValue zeroKey = readDoubleKey("BZERO", bzero);
    if (scaleKey == KeyValue::noValue || zeroKey == KeyValue::noValue)
        return Scaling::unknown;
    // Written so that a NaN counts as a scaling.
    return !(bscale == 1.0) || !(bzero == 0.0) ? Scaling::scaled : Scaling::none;
}

bool FitsFile::readLastSample(int32_t plane, int64_t width, int64_t height, bool withNullFlags)
{
    const int before = status_;
    long lastPixel[4] = {static_cast<long>(width), static_cast<long>(height), plane, 1};
    double sample = 0.0;
    char nullFlag = 0;
    int anyNullFlag = 0;
    if (withNullFlags)
        ffgpxf(fileOf(handle_), TDOUBLE, lastPixel, 1, &sample, &nullFlag, &anyNullFlag, &status_);
    else
        ffgpxv(fileOf(handle_), TDOUBLE, lastPixel, 1, nullptr, &sample, &anyNullFlag, &status_);
    return succeeded(before, "reading the plane's last sample");
}

bool FitsFile::readPlane(int datatype, int32_t plane, int64_t count, void* samples, int8_t* nullFlags, bool& anyNull)
{
    const int before = status_;
    long firstPixel[4] = {1, 1, plane, 1};
    int anyNullFlag = 0;
    if (nullFlags != nullptr)
        ffgpxf(fileOf(handle_), datatype, firstPixel, count, samples, reinterpret_cast<char*>(nullFlags),
               &anyNullFlag, &status_);
    else
        ffgpxv(fileOf(handle_), datatype, firstPixel, count, nullptr, samples, &anyNullFlag, &status_);
    anyNull = anyNullFlag != 0;
    return succeeded(before, "reading the plane");
}

bool FitsFile::isCompressedImage(bool& compressed)
{
    const int before = status_;
    compressed = fits_is_compressed_image(fileOf(handle_), &status_) != 0;
    return succeeded(before, "asking whether the image is compressed");
}

bool FitsFile::compressedTilesFlagNulls() const
{
    // CFITSIO's own record of the null value it found when it entered the
    // HDU: the column number, -1 for a keyword, 0 for none.
    return fileOf(handle_)->Fptr->cn_zblank != 0;
}
