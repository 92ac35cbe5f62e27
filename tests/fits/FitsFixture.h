// Tiny FITS files for tests, written by the sample generator's writer into
// a temporary directory that goes away with the test.
#pragma once

#include <string>
#include <vector>

#include "FitsWriter.h"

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

// The fixtures come from the sample generator's own writer.
using samples::FitsWriter;
using samples::writeHeaderOnly;
