// The FITS reader: the plug-in object that the entry point creates for one
// import and hands every selector of it.
#pragma once

#include <cstdint>

#include "FormatPlugin.h"
#include "HostVersionInfo.h"

class FitsFormatPlugin : public FormatPlugin {
public:
    FitsFormatPlugin() = default;
    ~FitsFormatPlugin() override = default;

    bool showAbout(AboutParams* params) override;

    // A locked temporary buffer of the host, or null when the host cannot
    // give one; bufferId receives its id (0 on failure).
    void* allocateLockedBuffer(int32_t size, int32_t& bufferId);
    void freeBuffer(int32_t bufferId);

    // 0: undefined pixels delivered black; -1: delivered transparent.
    int32_t nullValueMode = -1;
    HostVersionInfo hostVersion;

private:
    BufferProcs* usableBufferProcs() const;
};
