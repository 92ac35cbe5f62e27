#include "PluginHost.h"

#include <stdexcept>

#include "HostProtocol.h"
#include "ModuleFileError.h"
#include "PluginProperties.h"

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
    module_.reset();
    load();
}

void PluginHost::load()
{
    // As the editor does, the host learns the entry point from the module's
    // property list and its dialog manager the dialogs from the module's
    // file, before any of its code is loaded.
    PluginProperties properties;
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
    if (selector == selectorAbout) {
        aboutParams.suiteBroker = broker;
        aboutParams.pluginRef = pluginRef;
        params = &aboutParams;
    } else {
        // The host takes the image the module described before it continues.
        if (selector == selectorReadContinue)
            receiver.begin(formatParams);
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
    module_->entryPoint()(selector, params, &dataWord, &result);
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
    fileSpec_.path[path.size()] = '\0';

    formatParams = FormatParams{};
    formatParams.fileSpec = &fileSpec_;
    formatParams.transparencyIndex = presetTransparency ? -1 : 0;
}

int16_t PluginHost::importFile(const std::string& path)
{
    prepareImport(path);
    for (int16_t selector = selectorReadPrepare; selector <= selectorReadFinish; ++selector) {
        int16_t result = call(selector);
        if (result != resultSuccess)
            return result;
    }
    return resultSuccess;
}

std::string describeResult(int16_t result)
{
    const char* words = "the host's own answer";
    switch (result) {
    case resultSuccess: words = "success"; break;
    case resultBrokerFailure: words = "suite broker failure"; break;
    case resultGeneralFailure: words = "general failure"; break;
    case resultNoMemory: words = "not enough memory"; break;
    case resultCancelled: words = "cancelled"; break;
    case resultFileUnreadable: words = "file cannot be read"; break;
    case resultSuiteMissing: words = "suite not available"; break;
    case resultCannotDo: words = "cannot be done"; break;
    default: break;
    }
    return std::to_string(result) + " (" + words + ")";
}
