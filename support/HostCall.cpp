/*
 * Puts a table of the module's own in front of the host's broker; each operation set in it
 * forwards through hostCall and returns the host's error unchanged.
 */
#include "HostCall.h"

namespace moduleState {

SuiteBroker* suiteBroker = nullptr;

}  // namespace moduleState

namespace {

SuiteBroker* hostBroker = nullptr;

BrokerError acquireSuite(const char* name, int32_t version, const void** table)
{
    return hostCall(hostBroker->acquireSuite, name, version, table);
}

BrokerError releaseSuite(const char* name, int32_t version)
{
    return hostCall(hostBroker->releaseSuite, name, version);
}

BrokerError allocateBlock(uint32_t size, void** address)
{
    return hostCall(hostBroker->allocateBlock, size, address);
}

BrokerError freeBlock(void* address)
{
    return hostCall(hostBroker->freeBlock, address);
}

// The reserved operation is never called.
SuiteBroker brokerInHostState{&acquireSuite, &releaseSuite, nullptr, &allocateBlock, &freeBlock};

}  // namespace

SuiteBroker* brokerCalledInHostState(SuiteBroker* broker)
{
    // The forwarders read this at every call without a null check, so a table pointer obtained
    // earlier follows the latest broker and must not be used after null.
    hostBroker = broker;
    return broker != nullptr ? &brokerInHostState : nullptr;
}
