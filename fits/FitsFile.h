// The module's only door to CFITSIO: an open FITS file and the few calls the
// image object makes on it. Every call takes the image's shared status, so
// CFITSIO's own rule applies: a call does nothing while the status is set.
#pragma once

#include <cstdint>

// The one translation of a CFITSIO failure into the module's: the status is
// raised as a plain int, which the entry point answers with -50.
void checkFitsStatus(int status);

class FitsFile {
public:
    enum class KeyValue { found, noValue, missing };
    // The status of a file that is not FITS at all, as CFITSIO gives it for
    // a file that does not start with a primary header.
    static constexpr int notFitsStatus = 252;

    FitsFile() = default;
    ~FitsFile() { close(); }
    FitsFile(const FitsFile&) = delete;
    FitsFile& operator=(const FitsFile&) = delete;

    bool isOpen() const { return handle_ != nullptr; }

    // Opens read-only. Each call answers the status it leaves.
    int open(const char* path, int& status);
    void close();

    int hduCount(int& count, int& status);
    int moveTo(int hdu, bool& isImage, int& status);
    int axisCount(int& naxis, int& status);
    // Up to four axis lengths, read wide so that a header's sizes reach the
    // module's checks unclipped where long is 32 bits.
    int imageParams(int& bitpix, int& naxis, int64_t (&axes)[4], int& status);
    // Reads a keyword as a double with a status of its own; value is written
    // only when the keyword has one.
    KeyValue readDoubleKey(const char* name, double& value);
    // Reads count samples of one plane in the given CFITSIO datatype, with
    // one null flag per sample.
    int readPlane(int datatype, int32_t plane, int64_t count, void* samples, int8_t* nullFlags, bool& anyNull,
                  int& status);
    // Reads the last sample of a plane of the current image and discards it:
    // fails when the file ends before the plane does.
    int readLastSample(int32_t plane, int64_t width, int64_t height, int& status);

private:
    void* handle_ = nullptr;  // CFITSIO's fitsfile, kept opaque to the rest of the module
};
