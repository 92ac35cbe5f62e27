/*
 * Builds a FITS file through CFITSIO one HDU at a time; calls return the writer so that they
 * chain, and pixels and cards go to the HDU created last. FitsHandle turns a failed status into an
 * exception. Its destructor closes the file, so read the file back only after the writer is gone.
 * The header-only function bypasses CFITSIO and writes raw bytes.
 */
#include "FitsWriter.h"

#include <fstream>

namespace samples {

FitsWriter::FitsWriter(const std::string& path) : file_(FitsHandle::create(path)) {}

FitsWriter& FitsWriter::image(int bitpix, const std::vector<long>& axes)
{
    int status = 0;
    std::vector<long> lengths = axes;
    ffcrim(file_.get(), bitpix, static_cast<int>(lengths.size()), lengths.data(), &status);
    file_.check(status, "writing an image header");
    ++hduCount_;
    return *this;
}

FitsWriter& FitsWriter::pixels(const std::vector<double>& values)
{
    int status = 0;
    std::vector<double> copy = values;
    ffpprd(file_.get(), 0, 1, static_cast<LONGLONG>(copy.size()), copy.data(), &status);
    file_.check(status, "writing pixels");
    return *this;
}

FitsWriter& FitsWriter::card(const std::string& text)
{
    int status = 0;
    ffprec(file_.get(), text.c_str(), &status);
    file_.check(status, "writing a card");
    return *this;
}

FitsWriter& FitsWriter::table()
{
    int status = 0;
    // A table cannot be the primary HDU; an empty primary array goes first.
    if (hduCount_ == 0)
        image(8, {});
    char name[] = "VALUE";
    char format[] = "1E";
    char* names[] = {name};
    char* formats[] = {format};
    ffcrtb(file_.get(), BINARY_TBL, 0, 1, names, formats, nullptr, nullptr, &status);
    file_.check(status, "writing a table");
    ++hduCount_;
    return *this;
}

void writeHeaderOnly(const std::string& path, const std::vector<std::string>& cards)
{
    constexpr size_t cardLength = 80;
    constexpr size_t blockLength = 2880;
    std::string header;
    for (std::string text : cards) {
        // Cards are found by position, so a longer text is cut to 80 characters and a shorter one
        // padded.
        text.resize(cardLength, ' ');
        header += text;
    }
    std::string end = "END";
    end.resize(cardLength, ' ');
    header += end;
    // Rounds up to whole blocks: 6 cards are 480 bytes and fill one block, 37 cards are 2960 bytes
    // and take two.
    header.resize((header.size() + blockLength - 1) / blockLength * blockLength, ' ');
    std::ofstream(path, std::ios::binary) << header;
}

}  // namespace samples
