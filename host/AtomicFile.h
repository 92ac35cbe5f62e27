// Writes a file so that it appears whole or not at all: the bytes go to a
// temporary file beside the target, which replaces the target only once it
// is complete and on disk.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// write writes the file's bytes and answers false, with a message, when it
// fails. Throws std::runtime_error when the file cannot be written; the
// target is then untouched and no temporary file is left behind.
void writeAtomically(const std::string& path, const std::function<bool(std::FILE*, std::string&)>& write);
