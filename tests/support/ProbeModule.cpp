// A test module built with the same recipe and the same allocation sources
// as the FITS module, exporting a few calls that let a test allocate inside
// it as a host call would.
#include <cstdint>
#include <string>
#include <vector>

#include "BlockRegistry.h"
#include "HostCall.h"
#include "Platform.h"

int DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        prepareModuleRuntime(instance);
    if (reason == DLL_PROCESS_DETACH)
        releaseModuleRuntime();
    return 1;
}

namespace {

// Runs work with the broker set, as inside a host call; answers the code an
// allocation raised, or 0.
template <typename Work>
int16_t insideCall(SuiteBroker* broker, Work work)
{
    moduleState::suiteBroker = broker;
    int16_t raised = 0;
    try {
        work();
    } catch (int16_t code) {
        raised = code;
    }
    moduleState::suiteBroker = nullptr;
    return raised;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int16_t ProbeNew(SuiteBroker* broker, uint32_t size, void** area)
{
    *area = nullptr;
    return insideCall(broker, [&] { *area = ::operator new(size); });
}

__attribute__((visibility("default"))) void ProbeDelete(SuiteBroker* broker, void* area)
{
    insideCall(broker, [&] { ::operator delete(area); });
}

__attribute__((visibility("default"))) int32_t ProbeRegisteredCount()
{
    return blockRegistry.count();
}

// Makes a string and a vector and answers how many blocks were registered
// while both were alive.
__attribute__((visibility("default"))) int32_t ProbeContainers(SuiteBroker* broker)
{
    int32_t registered = -1;
    insideCall(broker, [&] {
        std::string text(100, 'x');
        std::vector<int> numbers(1000, 7);
        registered = blockRegistry.count();
    });
    return registered;
}

}  // extern "C"
