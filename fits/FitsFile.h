// The module's only door to CFITSIO: an open FITS file and the few calls the
// image object makes on it. The file keeps the one status that all of them
// share, so CFITSIO's own rule applies: a call does nothing while the status
// is set, and the first failure is the one that stays. When a call fails,
// CFITSIO's account of it goes to the debugger's output channel.
#pragma once

#include <cstdint>
#include <memory>

class CheckedImage;

// The one translation of a CFITSIO failure into the module's: the status is
// raised as a plain int, which the entry point answers with -50.
void checkFitsStatus(int status);

class FitsFile {
public:
    enum class KeyValue { found, noValue, missing };
    // How the current image scales its samples by BSCALE and BZERO: not at
    // all (missing, or 1 and 0), by other values, or unknown, when either
    // card has no value.
    enum class Scaling { none, scaled, unknown };
    // The status of a file that is not FITS at all, as CFITSIO gives it for
    // a file that does not start with a primary header.
    static constexpr int notFitsStatus = 252;

    FitsFile();
    ~FitsFile();
    FitsFile(const FitsFile&) = delete;
    FitsFile& operator=(const FitsFile&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    // 0 until a call fails; then the status of that failure until close.
    int status() const { return status_; }
    // A failure the module found before CFITSIO read the file.
    void refuse(int status) { status_ = status; }

    // Opens the checked image of a file read-only: CFITSIO reads it through
    // the module's own driver and sees nothing else. The image is kept
    // until the file is closed. Each call answers whether the status is
    // still 0.
    bool open(std::unique_ptr<CheckedImage> image);
    // Closes the file, if open, and clears the status.
    void close();

    bool hduCount(int& count);
    bool moveTo(int hdu, bool& isImage);
    bool axisCount(int& naxis);
    // Up to four axis lengths, read wide so that a header's sizes reach the
    // module's checks unclipped where long is 32 bits.
    bool imageParams(int& bitpix, int& naxis, int64_t (&axes)[4]);
    // Reads a keyword as a double with a status of its own, so that a
    // missing keyword is no failure; value is written only when the keyword
    // has one.
    KeyValue readDoubleKey(const char* name, double& value);
    Scaling scaling();
    // Reads count samples of one plane in the given CFITSIO datatype, with
    // one null flag per sample; without flags, CFITSIO tests no sample for
    // null and anyNull is false.
    bool readPlane(int datatype, int32_t plane, int64_t count, void* samples, int8_t* nullFlags, bool& anyNull);
    // Whether the current image is tile-compressed.
    bool isCompressedImage(bool& compressed);
    // Whether CFITSIO tests the tiles of the current compressed image for
    // undefined samples: only when the image has a null value (a ZBLANK
    // column or keyword, or BLANK). Without one it drops the test even of a
    // read with flags, and keeps the tile it decompressed without flags; a
    // later read with flags of that tile copies them from a null pointer.
    // Such an image must be read without flags, every time.
    bool compressedTilesFlagNulls() const;
    // Reads the last sample of a plane of the current image and discards it:
    // fails when the file ends before the plane does. With or without null
    // flags as the plane itself will be read: CFITSIO may keep the tile for
    // that read.
    bool readLastSample(int32_t plane, int64_t width, int64_t height, bool withNullFlags);

private:
    // Whether the status is still 0 after the named call; a failure that
    // this call made is reported.
    bool succeeded(int before, const char* call);

    void* handle_ = nullptr;  // CFITSIO's fitsfile, kept opaque to the rest of the module
    int status_ = 0;
    std::unique_ptr<CheckedImage> image_;
    int slot_ = -1;  // the image's place in the driver's table while CFITSIO has it open
};
