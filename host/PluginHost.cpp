/*
 * Drives a module through its entry point. load reads the property list from the module's file and
 * loads the module with the entry point named there; call then sends one selector with the
 * parameter block that belongs to it. An import is prepareImport followed by the read selectors in
 * order, all sharing formatParams and dataWord, with the receiver taking over the image
 * description in between. What the services, buffers, receiver and dialogs recorded along the way
 * is what failureReason and protocolErrors draw on afterwards.
 */
#include "PluginHost.h"

#include <cctype>
#include <stdexcept>

#include "HostProtocol.h"
#include "ModuleFileError.h"
#include "PluginProperties.h"

namespace {

const char* resultWords(int16_t result)
{
    switch (result) {
    case resultSuccess: return "success";
    case resultBrokerFailure: return "suite broker failure";
    case resultGeneralFailure: return "general failure";
    case resultNoMemory: return "not enough memory";
    case resultCancelled: return "cancelled";
    case resultFileUnreadable: return "file cannot be read";
    case resultSuiteMissing: return "suite not available";
    case resultCannotDo: return "cannot be done";
    default: return "the host's own answer";
    }
}

}  // namespace

PluginHost::PluginHost(const std::string& modulePath) : modulePath_(modulePath)
{
    load();
}

PluginHost::~PluginHost() = default;

void PluginHost::unloadModule()
{
    module_.reset();
}

void PluginHost::reloadModule()
{
    // Released first, because load would otherwise create the new LoadedModule while the old one
    // still exists. If load throws, no module is left and call throws until a later reload
    // succeeds.
    module_.reset();
    load();
}

void PluginHost::load()
{
    // As the editor does, the host learns the entry point from the module's
    // property list and its dialog manager the dialogs from the module's
    // file, before any of its code is loaded.
    PluginProperties properties;
    // Only ModuleFileError is reworded to name the file; other exceptions pass unchanged.
    try {
        dialogs.resources = ModuleResources(modulePath_);
        properties = pluginPropertiesOf(dialogs.resources);
    } catch (const ModuleFileError& error) {
        throw ModuleFileError("cannot read the resources of " + modulePath_ + ": " + error.what());
    }
    module_ = std::make_unique<LoadedModule>(modulePath_, properties.entryPoint);
}

int16_t PluginHost::call(int16_t selector)
{
    if (!module_)
        throw std::logic_error("no module loaded");
    SuiteBroker* broker = withBroker ? services.broker() : nullptr;
    void* params = nullptr;
    void* pluginRef = withDialogs ? dialogs.pluginReference() : nullptr;
    // The about request has a block of its own. All other selectors share formatParams, so what
    // the module writes there in one call is still there in the next.
    if (selector == selectorAbout) {
        aboutParams.suiteBroker = broker;
        aboutParams.pluginRef = pluginRef;
        params = &aboutParams;
    } else {
        // The host takes the image the module described before it continues.
        if (selector == selectorReadContinue)
            receiver.begin(formatParams);
        // Set again before each call, so a change to withBroker, withDialogs or noInteraction
        // takes effect from the next selector on.
        formatParams.suiteBroker = broker;
        formatParams.bufferProcs = buffers.procs();
        formatParams.progressProc = receiver.progressProc();
        formatParams.advanceState = receiver.advanceStateProc();
        formatParams.noInteraction = noInteraction ? 1 : 0;
        formatParams.pluginRef = pluginRef;
        params = &formatParams;
    }
    // The host never reads the result the module did not write.
    int16_t result = 0x7FFF;
    if (entryCaller != nullptr)
        entryCaller(module_->entryPoint(), selector, params, &dataWord, &result);
    else
        module_->entryPoint()(selector, params, &dataWord, &result);
    // Failed calls are recorded too, so after an import that stopped early the last entry is the
    // selector that failed.
    calls.push_back({selector, result});
    return result;
}

int16_t PluginHost::about()
{
    aboutParams = AboutParams{};
    return call(selectorAbout);
}

void PluginHost::prepareImport(const std::string& path)
{
    // The file specification carries the path behind one length byte.
    if (path.size() > 255)
        throw std::runtime_error("path longer than 255 characters: " + path);
    fileSpec_ = FileSpec{};
    fileSpec_.pathLength = static_cast<uint8_t>(path.size());
    path.copy(fileSpec_.path, path.size());
    // copy adds no terminator. For "a.fits" the length is 6 and the zero goes to index 6; the
    // longest path puts it at index 255.
    fileSpec_.path[path.size()] = '\0';

    formatParams = FormatParams{};
    // Points to the host's own member, so the block stays valid after the caller's path string is
    // gone.
    formatParams.fileSpec = &fileSpec_;
    formatParams.transparencyIndex = presetTransparency ? -1 : 0;
}

int16_t PluginHost::importFile(const std::string& path)
{
    prepareImport(path);
    // Counts on the read selectors being consecutive numbers in calling order. If the second
    // fails, the third and fourth are not sent.
    for (int16_t selector = selectorReadPrepare; selector <= selectorReadFinish; ++selector) {
        int16_t result = call(selector);
        if (result != resultSuccess)
            return result;
    }
    return resultSuccess;
}

std::string PluginHost::failureReason(int16_t result) const
{
    if (!services.alerts.empty()) {
        // The module's sentence, as a clause of the host's line.
        std::string alert = services.alerts.back();
        if (!alert.empty() && alert.back() == '.')
            alert.pop_back();
        // Lowered only when a small letter follows, which spares abbreviations: "Cannot open it"
        // becomes "cannot open it", while "FITS data missing" stays.
        if (alert.size() > 1 && std::isupper(static_cast<unsigned char>(alert[0])) &&
            std::islower(static_cast<unsigned char>(alert[1])))
            alert[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(alert[0])));
        return alert;
    }
    return resultWords(result);
}

std::string PluginHost::importFailureReason(const std::string& path, int16_t result)
{
    // The second import is run only for the alert it may leave, which failureReason then finds;
    // its own result is dropped. Without an alert the words for the first result are used. The
    // repeat also starts formatParams afresh and adds to calls.
    if (result == resultFileUnreadable && noInteraction && services.alerts.empty()) {
        noInteraction = false;
        importFile(path);
        noInteraction = true;
    }
    return failureReason(result);
}

std::vector<std::string> PluginHost::protocolErrors() const
{
    // A copy, so that the line about live images is not added to the dialogs' own list, however
    // often this is asked.
    std::vector<std::string> errors = dialogs.protocolErrors;
    if (dialogs.liveImageCount() != 0)
        errors.push_back(std::to_string(dialogs.liveImageCount()) + " dialog images were never destroyed");
    for (const std::vector<std::string>* list : {&services.protocolErrors, &buffers.protocolErrors, &receiver.protocolErrors})
        errors.insert(errors.end(), list->begin(), list->end());
    return errors;
}

std::string describeResult(int16_t result)
{
    return std::to_string(result) + " (" + resultWords(result) + ")";
}
