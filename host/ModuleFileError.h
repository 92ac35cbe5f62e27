// What is wrong with a module file, found while reading its resources. The
// file is outside input: every reader of it refuses damage with this error,
// and the host skips such a module with its message instead of loading it.
#pragma once

#include <stdexcept>

class ModuleFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
