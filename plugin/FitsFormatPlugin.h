// The FITS reader: the plug-in object that the entry point creates for one
// import and hands every selector of it.
#pragma once

#include <cstdint>

#include "FitsImage.h"
#include "FormatPlugin.h"
#include "HostVersionInfo.h"
#include "NullValueMode.h"

class FitsFormatPlugin : public FormatPlugin {
public:
    FitsFormatPlugin() = default;
    ~FitsFormatPlugin() override = default;

    bool showAbout(AboutParams* params) override;
    void prepareRead() override;
    void startRead() override;
    void continueRead() override;

    // A locked temporary buffer of the host, or null when the host cannot
    // give one; bufferId receives its id (0 on failure).
    void* allocateLockedBuffer(int32_t size, int32_t& bufferId);
    // Returns a buffer through the routines it was allocated with, whatever
    // the host's block holds by now.
    void freeBuffer(int32_t bufferId);

    // Opens the file, holds the loaded plane and delivers the stretched image.
    FitsImage image;
    NullValueMode nullValueMode = nullsTransparent;
    HostVersionInfo hostVersion;

private:
    BufferProcs* usableBufferProcs() const;
    // The host's buffer routines as they were when this import's buffers
    // were allocated; empty until then.
    BufferProcs allocatedWith_{};
    bool interactive() const { return params()->noInteraction == 0; }
    // Ends the import over a file the user cannot have: with the user, an
    // alert and "cancelled"; without, "file cannot be read".
    [[noreturn]] void refuseFile(const char* alert);
};
