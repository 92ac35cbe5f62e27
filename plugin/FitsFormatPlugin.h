// The FITS reader: the plug-in object that the entry point creates for one
// import and hands every selector of it.
#pragma once

#include <cstdint>

#include "FitsImage.h"
#include "FormatPlugin.h"
#include "HostVersionInfo.h"
#include "ImportSubject.h"
#include "ImageHost.h"
#include "NullValueMode.h"

class FitsFormatPlugin : public FormatPlugin, public ImageHost {
public:
    FitsFormatPlugin() = default;
    ~FitsFormatPlugin() override = default;

    bool showAbout(AboutParams* params) override;
    void prepareRead() override;
    void startRead() override;
    void continueRead() override;

    // The image's side of the import. A buffer goes back through the
    // routines it was allocated with, whatever the host's block holds by now.
    void* allocateLockedBuffer(int32_t size, int32_t& bufferId) override;
    void freeBuffer(int32_t bufferId) override;
    [[noreturn]] void raiseImport(int16_t code) override { throw setResult(code); }
    FormatParams* hostParams() const override { return params(); }
    uint8_t hostMajorVersion() const override { return hostVersion.major; }
    int16_t importResult() const override { return result(); }
    void setImportResult(int16_t code) override { setResult(code); }

    // Opens the file, holds the loaded plane and delivers the stretched image.
    FitsImage image;
    NullValueMode nullValueMode = nullsTransparent;
    HostVersionInfo hostVersion;

    // What the import dialog works on: this import's image and choices.
    ImportSubject dialogSubject();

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
