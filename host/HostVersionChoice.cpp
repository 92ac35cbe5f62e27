/*
 * Publishes the record within this process, so no exit code is returned.
 */
#include "HostVersionChoice.h"

std::optional<int> chooseHostVersion(const std::string& fileVersion, const VersionRecordOptions& options)
{
    setHostVersionRecord(buildVersionRecord(fileVersion, options));
    return std::nullopt;
}
