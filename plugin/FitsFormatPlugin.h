// The FITS reader: the plug-in object that the entry point creates for one
// import and hands every selector of it.
#pragma once

#include <cstdint>

#include "FitsImage.h"
#include "FormatPlugin.h"
#include "HostVersionInfo.h"
#include "ImportSubject.h"
#include "NullValueMode.h"

class FitsFormatPlugin : public FormatPlugin {
public:
    FitsFormatPlugin() = default;
    ~FitsFormatPlugin() override = default;

    // An ImportFailure raised by the image or the dialog becomes this
    // object's result and is raised as its handlers' own failures are.
    bool dispatch(int16_t selector, void* params) override;

    bool showAbout(AboutParams* params) override;
    void prepareRead() override;
    void startRead() override;
    void continueRead() override;

    // Opens the file, holds the loaded plane and delivers the stretched image.
    FitsImage image;
    NullValueMode nullValueMode = nullsTransparent;
    HostVersionInfo hostVersion;

    // What the import dialog works on: this import's image and choices.
    ImportSubject dialogSubject();

private:
    bool interactive() const { return params()->noInteraction == 0; }
    // Ends the import over a file the user cannot have: with the user, an
    // alert and "cancelled"; without, "file cannot be read".
    [[noreturn]] void refuseFile(const char* alert);
};
