// Tiny FITS files for tests, written through CFITSIO into a temporary
// directory that goes away with the test.
#pragma once

#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Writes one FITS file, HDU after HDU: the first image is the primary array.
// Every CFITSIO failure throws std::runtime_error.
class FitsWriter {
public:
    explicit FitsWriter(const std::string& path);
    ~FitsWriter();
    FitsWriter(const FitsWriter&) = delete;
    FitsWriter& operator=(const FitsWriter&) = delete;

    FitsWriter& image(int bitpix, const std::vector<long>& axes);
    // The current image's samples in file order, stored as given: the
    // header's scaling is not applied on writing.
    FitsWriter& pixels(const std::vector<double>& values);
    // A header card as written, such as "BZERO   = 32768" or "BSCALE  =".
    FitsWriter& card(const std::string& text);
    FitsWriter& table();

private:
    void check(int status, const char* what);

    void* file_ = nullptr;
    int hduCount_ = 0;
};

// A primary header with these cards and no data unit: a file that claims
// sizes its bytes do not hold.
void writeHeaderOnly(const std::string& path, const std::vector<std::string>& cards);
