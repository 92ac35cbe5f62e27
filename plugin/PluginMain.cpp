// The module's entry point: one call per selector. Every call takes the
// host's broker for its duration, finds or makes the persistent options,
// finds or makes the plug-in object, dispatches the selector, and turns
// every failure into a host result code. No exception leaves it.
#include <cstdint>

#include "BrokerErrorMap.h"
#include "FitsFormatPlugin.h"
#include "HostCall.h"
#include "HostParams.h"
#include "HostProtocol.h"
#include "ModuleEntry.h"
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

// The host result for the exception being handled.
int16_t resultOfFailure()
{
    try {
        throw;
    } catch (Plugin* raised) {
        return raised->result();
    } catch (BrokerError code) {
        return resultForBrokerError(code);
    } catch (int16_t code) {
        return code;
    } catch (...) {
        return resultGeneralFailure;
    }
}

// One call of the entry point. The objects a call is done with are
// destroyed when it ends, after the options are unlocked, so that the
// suites they hand back are the call's last business with the broker; a
// call that leaves no import under way leaves no suite held.
class EntryCall {
public:
    EntryCall(int16_t selector, void* params, intptr_t* data, int16_t* result)
        : selector_(selector), params_(params), data_(data), result_(result)
    {
        moduleState::dataHandle = reinterpret_cast<HostHandle>(*data);
        moduleState::suiteBroker = brokerCalledInHostState(brokerOf(selector, params));
        moduleState::persistentOptions = nullptr;
    }
    ~EntryCall();
    EntryCall(const EntryCall&) = delete;
    EntryCall& operator=(const EntryCall&) = delete;

    // Every failure becomes the call's result; nothing is raised.
    void run();

private:
    void lockRecord();
    void dispatch();
    // Ends the import under way: the record forgets the object first, so
    // that it never names a destroyed one.
    FitsFormatPlugin* endImport();

    int16_t selector_;
    void* params_;
    intptr_t* data_;
    int16_t* result_;
    // An import that a new one replaced in this call.
    FitsFormatPlugin* abandoned_ = nullptr;
    // The object this call finished, or whose failure ended it.
    FitsFormatPlugin* finished_ = nullptr;
};

void EntryCall::run()
{
    using namespace moduleState;

    // Without a broker nothing can be locked, allocated or given back: the
    // call fails and leaves everything as it was.
    if (suiteBroker == nullptr) {
        *result_ = resultForBrokerError(noBrokerError);
        return;
    }
    try {
        lockRecord();
    } catch (...) {
        // A record that cannot be had is dropped, and the import it names with
        // it; the next call starts a new record.
        *result_ = resultOfFailure();
        *data_ = 0;
        finished_ = endImport();
        return;
    }
    if (persistentOptions->plugin != livePlugin) {
        // Left by an earlier load of the module, or naming an object this load
        // no longer has: the pointer is not ours.
        *result_ = resultGeneralFailure;
        *data_ = 0;
        finished_ = endImport();
        return;
    }
    try {
        dispatch();
    } catch (...) {
        *result_ = resultOfFailure();
        // The about box's failure is its own object's; an import's ends it.
        if (selector_ != selectorAbout)
            finished_ = endImport();
    }
}

// The options record in the data word, made if need be, locked for the call.
void EntryCall::lockRecord()
{
    using namespace moduleState;

    if (dataHandle != nullptr) {
        persistentOptions = lockOptions(dataHandle);
        return;
    }
    HostHandle handle = handleSuite->newHandle(static_cast<int32_t>(sizeof(PersistentOptions)));
    if (handle == nullptr)
        throw OptionsHandleFailure{};
    dataHandle = handle;
    persistentOptions = lockOptions(handle);
    *persistentOptions = initialPersistentOptions;
    *data_ = reinterpret_cast<intptr_t>(handle);
}

// The object of the selector, and its handler.
void EntryCall::dispatch()
{
    using namespace moduleState;

    if (selector_ == selectorAbout) {
        // The about box has an object of its own, so that an about request
        // never disturbs an import under way.
        finished_ = new FitsFormatPlugin;
        *result_ = finished_->result();
        finished_->dispatch(selector_, params_);
        return;
    }
    // A new import starts from a new object, whatever an abandoned one kept.
    if (selector_ == selectorReadPrepare)
        abandoned_ = endImport();
    if (livePlugin == nullptr) {
        livePlugin = new FitsFormatPlugin;
        persistentOptions->plugin = livePlugin;
    }
    *result_ = livePlugin->result();
    if (livePlugin->dispatch(selector_, params_))
        finished_ = endImport();
}

FitsFormatPlugin* EntryCall::endImport()
{
    using namespace moduleState;

    FitsFormatPlugin* ended = livePlugin;
    if (persistentOptions != nullptr && persistentOptions->plugin == ended)
        persistentOptions->plugin = nullptr;
    livePlugin = nullptr;
    return ended;
}

EntryCall::~EntryCall()
{
    using namespace moduleState;

    // The options are unlocked whenever this call locked them, also when the
    // record was abandoned: nothing else would ever unlock that handle.
    if (persistentOptions != nullptr) {
        void* unused = nullptr;
        try {
            handleSuite->setLock(dataHandle, 0, &unused, nullptr);
        } catch (...) {
        }
        persistentOptions = nullptr;
    }
    delete abandoned_;
    delete finished_;
    if (livePlugin == nullptr)
        releaseHostSuites();
    suiteBroker = nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void PluginMain(int16_t selector, void* params,
                                                                  intptr_t* data, int16_t* result)
{
    const ModuleEntry entry;
    EntryCall call(selector, params, data, result);
    call.run();
}
