// The host's version as the module sees it: the FileVersion of the host's
// executable, read through the system's version calls.
#pragma once

#include <optional>
#include <string>

#include "VersionRecord.h"

// Makes the module see a host whose version record holds fileVersion, as
// options shape it. On ELF the host publishes such a record. On Windows
// the record is a resource of the executable file, so the host hands the
// whole command to the build of itself that carries that record, beside
// it, and answers that build's exit code; it answers nothing when it is
// that build itself. Throws std::runtime_error when there is no such build.
std::optional<int> chooseHostVersion(const std::string& fileVersion, const VersionRecordOptions& options);
