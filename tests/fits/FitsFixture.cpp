#include "FitsFixture.h"

#include <fitsio.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "fits-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

FitsWriter::FitsWriter(const std::string& path)
{
    int status = 0;
    fitsfile* file = nullptr;
    // The leading '!' lets CFITSIO replace a file of the same name.
    ffinit(&file, ("!" + path).c_str(), &status);
    check(status, "create");
    file_ = file;
}

FitsWriter::~FitsWriter()
{
    int status = 0;
    if (file_ != nullptr)
        ffclos(static_cast<fitsfile*>(file_), &status);
}

void FitsWriter::check(int status, const char* what)
{
    if (status != 0)
        throw std::runtime_error(std::string("CFITSIO ") + what + " failed with status " + std::to_string(status));
}

FitsWriter& FitsWriter::image(int bitpix, const std::vector<long>& axes)
{
    int status = 0;
    std::vector<long> lengths = axes;
    ffcrim(static_cast<fitsfile*>(file_), bitpix, static_cast<int>(lengths.size()), lengths.data(), &status);
    check(status, "image");
    ++hduCount_;
    return *this;
}

FitsWriter& FitsWriter::pixels(const std::vector<double>& values)
{
    int status = 0;
    std::vector<double> copy = values;
    ffpprd(static_cast<fitsfile*>(file_), 0, 1, static_cast<LONGLONG>(copy.size()), copy.data(), &status);
    check(status, "pixels");
    return *this;
}

FitsWriter& FitsWriter::card(const std::string& text)
{
    int status = 0;
    ffprec(static_cast<fitsfile*>(file_), text.c_str(), &status);
    check(status, "card");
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
    ffcrtb(static_cast<fitsfile*>(file_), BINARY_TBL, 0, 1, names, formats, nullptr, nullptr, &status);
    check(status, "table");
    ++hduCount_;
    return *this;
}

void writeHeaderOnly(const std::string& path, const std::vector<std::string>& cards)
{
    constexpr size_t cardLength = 80;
    constexpr size_t blockLength = 2880;
    std::string header;
    for (std::string text : cards) {
        text.resize(cardLength, ' ');
        header += text;
    }
    std::string end = "END";
    end.resize(cardLength, ' ');
    header += end;
    header.resize((header.size() + blockLength - 1) / blockLength * blockLength, ' ');
    std::ofstream(path, std::ios::binary) << header;
}
