// Small FITS files written HDU after HDU, for the tests' own fixtures: the
// first image is the primary array. Every CFITSIO failure throws
// std::runtime_error.
#pragma once

#include <string>
#include <vector>

#include "FitsHandle.h"

namespace samples {

class FitsWriter {
public:
    explicit FitsWriter(const std::string& path);

    FitsWriter& image(int bitpix, const std::vector<long>& axes);
    // The current image's samples in file order, stored as given: the
    // header's scaling is not applied on writing.
    FitsWriter& pixels(const std::vector<double>& values);
    // A header card as written, such as "BZERO   = 32768" or "BSCALE  =".
    FitsWriter& card(const std::string& text);
    FitsWriter& table();

private:
    FitsHandle file_;
    int hduCount_ = 0;
};

// A primary header with these cards and no data unit: a file that claims
// sizes its bytes do not hold.
void writeHeaderOnly(const std::string& path, const std::vector<std::string>& cards);

}  // namespace samples
