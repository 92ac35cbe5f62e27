// The stand-in host: it loads a module, keeps the module's data word
// between calls as the real host does, builds the parameter blocks and
// calls the entry point selector by selector.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StandInDialogs.h"
#include "HostParams.h"
#include "HostServices.h"
#include "LoadedModule.h"
#include "PictureReceiver.h"
#include "TemporaryBuffers.h"

struct SelectorCall {
    int16_t selector;
    int16_t result;
};

class PluginHost {
public:
    explicit PluginHost(const std::string& modulePath);
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Unloads the module and loads it again, keeping the data word, as a
    // host does that drops a module while it keeps the module's data.
    void reloadModule();
    void unloadModule();

    // One call of the entry point with the current parameter blocks.
    int16_t call(int16_t selector);
    // The about request (selector 0).
    int16_t about();
    // Selectors 1 to 4 for a file, stopping at the first that fails;
    // answers the last result.
    int16_t importFile(const std::string& path);
    // Starts an import: fresh format parameters naming the file.
    void prepareImport(const std::string& path);
    // Why a call failed with the result, in words for a person: the
    // module's last alert when it showed one, else what the result means.
    std::string failureReason(int16_t result) const;
    // Why the import of the file failed with the result, as the module
    // tells it: a module that could not read the file without the user
    // (-30501) is asked again with the user present, where it says why in
    // an alert, which the host keeps rather than shows.
    std::string importFailureReason(const std::string& path, int16_t result);
    // What the host saw the module do against the protocol, a line each.
    std::vector<std::string> protocolErrors() const;

    HostServices services;
    TemporaryBuffers buffers;
    PictureReceiver receiver;
    StandInDialogs dialogs;

    // How the host presents itself to the module.
    bool noInteraction = true;
    bool presetTransparency = true;
    bool withBroker = true;
    // Gives the module a plug-in reference, so that it shows its dialogs.
    bool withDialogs = false;
    // How the entry point is called: directly unless a test's host calls it
    // as another kind of host would.
    using EntryCaller = void (*)(PluginMainProc entryPoint, int16_t selector, void* params, intptr_t* data,
                                 int16_t* result);
    EntryCaller entryCaller = nullptr;

    intptr_t dataWord = 0;
    FormatParams formatParams{};
    AboutParams aboutParams{};
    std::vector<SelectorCall> calls;

private:
    // Loads the module and reads its resources; throws when either fails.
    void load();

    std::string modulePath_;
    std::unique_ptr<LoadedModule> module_;
    FileSpec fileSpec_{};
};

// The result code in words, for people: "-128 (cancelled)".
std::string describeResult(int16_t result);
