// The module's entry point: one call per selector. Every call takes the
// host's broker for its duration, finds or makes the persistent options,
// finds or makes the plug-in object, dispatches the selector, and turns
// every failure into a host result code. No exception leaves it.
#include <cstdint>

#include "BrokerErrorMap.h"
#include "FitsFormatPlugin.h"
#include "HostParams.h"
#include "HostProtocol.h"
#include "ModuleState.h"
#include "PersistentOptions.h"
#include "SuiteRef.h"

namespace {

// Raised when the persistent-options handle cannot be made or locked; like
// any value that is neither a plug-in nor a broker or allocation code, it
// ends the call with -50.
struct OptionsHandleFailure {};

SuiteBroker* brokerOf(int16_t selector, void* params)
{
    if (params == nullptr)
        return nullptr;
    if (selector == selectorAbout)
        return static_cast<AboutParams*>(params)->suiteBroker;
    return static_cast<FormatParams*>(params)->suiteBroker;
}

PersistentOptions* lockOptions(HostHandle handle)
{
    void* address = nullptr;
    handleSuite->setLock(handle, 1, &address, nullptr);
    if (address == nullptr)
        throw OptionsHandleFailure{};
    return static_cast<PersistentOptions*>(address);
}

// Ends the import under way after a failure: the object is dropped from
// the record first, so the record never points at a destroyed object.
void destroyLivePlugin()
{
    PersistentOptions* options = moduleState::persistentOptions;
    if (options == nullptr || options->plugin == nullptr)
        return;
    FitsFormatPlugin* plugin = options->plugin;
    options->plugin = nullptr;
    delete plugin;
}

// Steps 1 to 7 of a call: options record, plug-in object, dispatch.
void runSelector(int16_t selector, void* params, intptr_t* data, int16_t* result)
{
    using namespace moduleState;

    if (dataHandle == nullptr) {
        HostHandle handle = handleSuite->newHandle(static_cast<int32_t>(sizeof(PersistentOptions)));
        if (handle == nullptr)
            throw OptionsHandleFailure{};
        dataHandle = handle;
        persistentOptions = lockOptions(handle);
        *persistentOptions = initialPersistentOptions;
        *data = reinterpret_cast<intptr_t>(handle);
    } else {
        persistentOptions = lockOptions(dataHandle);
    }

    if (persistentOptions->plugin != nullptr && freshLoad) {
        // Left by an earlier load of the module: the pointer is not ours.
        *result = resultGeneralFailure;
        *data = 0;
        return;
    }

    if (persistentOptions->plugin == nullptr) {
        persistentOptions->plugin = new FitsFormatPlugin;
        freshLoad = false;
    }

    FitsFormatPlugin* plugin = persistentOptions->plugin;
    *result = plugin->result();
    if (plugin->dispatch(selector, params)) {
        persistentOptions->plugin = nullptr;
        delete plugin;
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void PluginMain(int16_t selector, void* params,
                                                                  intptr_t* data, int16_t* result)
{
    using namespace moduleState;

    dataHandle = reinterpret_cast<HostHandle>(*data);
    suiteBroker = brokerOf(selector, params);
    persistentOptions = nullptr;

    try {
        runSelector(selector, params, data, result);
    } catch (Plugin* raised) {
        *result = raised->result();
        if (persistentOptions != nullptr && persistentOptions->plugin == raised)
            persistentOptions->plugin = nullptr;
        delete raised;
    } catch (BrokerError code) {
        *result = resultForBrokerError(code);
        destroyLivePlugin();
    } catch (int16_t code) {
        *result = code;
        destroyLivePlugin();
    } catch (...) {
        *result = resultGeneralFailure;
        destroyLivePlugin();
    }

    // The options are unlocked whenever this call locked them, also when the
    // record was abandoned: nothing else would ever unlock that handle. A
    // destroyed object hands the handle suite back, so unlocking may need a
    // new acquire; a broker that refuses it leaves the handle locked.
    if (persistentOptions != nullptr) {
        void* unused = nullptr;
        try {
            handleSuite->setLock(dataHandle, 0, &unused, nullptr);
        } catch (...) {
        }
    }
    persistentOptions = nullptr;
    suiteBroker = nullptr;
}
