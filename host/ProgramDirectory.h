// Where the running program lies: the host looks for its modules, and for
// its other builds, beside itself.
#pragma once

#include <string>

// With a trailing separator; the working directory when the program cannot
// find itself.
std::string programDirectory();
