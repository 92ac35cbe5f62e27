#include "FitsFormatPlugin.h"

#include <string>

#include "AboutBox.h"
#include "HostCall.h"
#include "HostProtocol.h"
#include "ImportDialog.h"
#include "ImportSubject.h"
#include "ModuleState.h"
#include "PersistentOptions.h"
#include "SuiteRef.h"

namespace {

constexpr int32_t eightBitOutput = 8;
constexpr char invalidDataAlert[] = "This file contains invalid data and cannot be opened.";

}  // namespace

bool FitsFormatPlugin::dispatch(int16_t selector, void* params)
{
    try {
        return FormatPlugin::dispatch(selector, params);
    } catch (const ImportFailure& failure) {
        throw setResult(failure.result);
    }
}

bool FitsFormatPlugin::showAbout(AboutParams* params)
{
    showAboutBox(params->pluginRef);
    // The about selector always ends as cancelled, which also finishes the object.
    throw setResult(resultCancelled);
}

void FitsFormatPlugin::refuseFile(const char* alert)
{
    if (!interactive())
        throw setResult(resultFileUnreadable);
    basicSuite->errorAlert(alert);
    throw setResult(resultCancelled);
}

void FitsFormatPlugin::prepareRead()
{
    readHostVersion(hostVersion);
    setHostCapabilities(HostCapabilities::ofMajorVersion(hostVersion.major));

    // The host's file specification holds the path behind one length byte.
    const FileSpec* spec = params()->fileSpec;
    std::string path;
    if (spec != nullptr)
        path.assign(spec->path, spec->pathLength);

    if (image.open(path.c_str(), this)) {
        params()->openResult = 0;
        return;
    }
    if (image.isDamaged())
        refuseFile(invalidDataAlert);
    refuseFile(image.lastStatus() != 0 ? "The selected file is not a valid FITS file."
                                       : "The selected file doesn't contain any supported images.");
}

void FitsFormatPlugin::startRead()
{
    if (image.loadPlane(0, 1) != 0)
        refuseFile(invalidDataAlert);
    // What the host takes holds with the dialog and without it.
    if (!hostCapabilities().sixteenBitPictures)
        image.outputDepth = eightBitOutput;
    if (interactive())
        runImportDialog(dialogSubject());

    FormatParams* block = params();
    int32_t width = 0;
    int32_t height = 0;
    image.dimensions(width, height);
    block->imageMode = image.outputDepth == 8 ? imageModeGray8 : imageModeGray16;
    block->imageRows = static_cast<int16_t>(height);
    block->imageColumns = static_cast<int16_t>(width);
    block->depth = static_cast<int16_t>(image.outputDepth);
    // The transparency plane follows only when undefined pixels are to be
    // transparent, as the transfer will deliver them.
    block->planes = static_cast<int16_t>(nullValueMode == nullsTransparent ? image.outputPlaneCount() : 1);
}

void FitsFormatPlugin::continueRead()
{
    // Continuing a read that never started delivers nothing the host asked for.
    if (image.loadedPlaneNumber() == 0)
        throw setResult(resultGeneralFailure);
    // A stop of the host ends the import here, with the host's own code.
    if (int16_t stop = image.transferToHost(nullValueMode))
        throw setResult(stop);
}

ImportSubject FitsFormatPlugin::dialogSubject()
{
    return {this, &image, &nullValueMode, moduleState::persistentOptions};
}
