#include "FitsFile.h"

#include <fitsio.h>

namespace {

fitsfile* fileOf(void* handle)
{
    return static_cast<fitsfile*>(handle);
}

}  // namespace

static_assert(FitsFile::notFitsStatus == UNKNOWN_REC);

void checkFitsStatus(int status)
{
    if (status != 0)
        throw status;
}

int FitsFile::open(const char* path, int& status)
{
    // The path is taken literally: CFITSIO's extended file-name syntax would
    // read "star[1].fits" as an HDU of "star".
    fitsfile* file = nullptr;
    fits_open_diskfile(&file, path, READONLY, &status);
    handle_ = file;
    return status;
}

void FitsFile::close()
{
    if (handle_ == nullptr)
        return;
    // A status of its own: the file is closed whatever the image's status holds.
    int closeStatus = 0;
    ffclos(fileOf(handle_), &closeStatus);
    handle_ = nullptr;
}

int FitsFile::hduCount(int& count, int& status)
{
    return ffthdu(fileOf(handle_), &count, &status);
}

int FitsFile::moveTo(int hdu, bool& isImage, int& status)
{
    int type = ANY_HDU;
    ffmahd(fileOf(handle_), hdu, &type, &status);
    isImage = type == IMAGE_HDU;
    return status;
}

int FitsFile::axisCount(int& naxis, int& status)
{
    return ffgidm(fileOf(handle_), &naxis, &status);
}

int FitsFile::imageParams(int& bitpix, int& naxis, int64_t (&axes)[4], int& status)
{
    LONGLONG lengths[4] = {};
    ffgiprll(fileOf(handle_), 4, &bitpix, &naxis, lengths, &status);
    for (int i = 0; i < 4; ++i)
        axes[i] = lengths[i];
    return status;
}

FitsFile::KeyValue FitsFile::readDoubleKey(const char* name, double& value)
{
    int keyStatus = 0;
    double read = 0.0;
    ffgky(fileOf(handle_), TDOUBLE, name, &read, nullptr, &keyStatus);
    if (keyStatus == VALUE_UNDEFINED)
        return KeyValue::noValue;
    if (keyStatus != 0)
        return KeyValue::missing;
    value = read;
    return KeyValue::found;
}

int FitsFile::readLastSample(int32_t plane, int64_t width, int64_t height, int& status)
{
    long lastPixel[4] = {static_cast<long>(width), static_cast<long>(height), plane, 1};
    double sample = 0.0;
    char nullFlag = 0;
    int anyNullFlag = 0;
    ffgpxf(fileOf(handle_), TDOUBLE, lastPixel, 1, &sample, &nullFlag, &anyNullFlag, &status);
    return status;
}

int FitsFile::readPlane(int datatype, int32_t plane, int64_t count, void* samples, int8_t* nullFlags, bool& anyNull,
                        int& status)
{
    long firstPixel[4] = {1, 1, plane, 1};
    int anyNullFlag = 0;
    ffgpxf(fileOf(handle_), datatype, firstPixel, count, samples, reinterpret_cast<char*>(nullFlags), &anyNullFlag,
           &status);
    anyNull = anyNullFlag != 0;
    return status;
}
