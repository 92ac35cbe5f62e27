// The version resource of the stand-in host's executable: laid out from a
// FileVersion text and published to the module (HostVersionResource.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VersionRecordOptions {
    // Without it the module looks for the strings under 04090000.
    bool withTranslation = true;
    // Without it the module finds FileVersion by searching the raw record.
    bool withInternalName = true;
    // Language in the high 16 bits, code page in the low 16; it also names
    // the string table, as eight lowercase hexadecimal digits.
    uint32_t translationKey = 0x040904B0;
};

// A version record whose string table holds fileVersion as its FileVersion.
// Throws std::length_error when a block would exceed 65535 bytes.
std::vector<uint8_t> buildVersionRecord(const std::string& fileVersion, const VersionRecordOptions& options = {});

// Replaces the record the host publishes for its executable, at first one
// with the default FileVersion, HOST_FILE_VERSION. An empty record publishes none.
void setHostVersionRecord(std::vector<uint8_t> record);
