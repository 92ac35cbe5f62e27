#include "HostServices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "DialogSuites.h"

namespace {

HostServices* activeServices = nullptr;

// Needs a live HostServices: the pointer is null before one is constructed and again after it is
// destroyed.
HostServices& services()
{
    return *activeServices;
}

extern "C" {

BrokerError brokerAcquire(const char* name, int32_t version, const void** table)
{
    return services().acquire(name, version, table);
}

BrokerError brokerRelease(const char* name, int32_t version)
{
    return services().release(name, version);
}

void brokerReserved() {}

BrokerError brokerAllocateBlock(uint32_t size, void** address)
{
    return services().allocateBlock(size, address);
}

BrokerError brokerFreeBlock(void* address)
{
    return services().freeBlock(address);
}

HostHandle handleNew(int32_t size)
{
    return services().newHandle(size);
}

void handleSetLock(HostHandle handle, uint8_t lock, void** address, uint8_t*)
{
    services().setLock(handle, lock, address);
}

BrokerError zstringMake(const char* text, uint32_t length, ZString* string)
{
    if (string == nullptr)
        return suiteNotFound;
    *string = services().makeString(text, length);
    return 0;
}

void progressSetTaskText(ZString text)
{
    services().setTaskText(text);
}

BrokerError basicErrorAlert(const char* message)
{
    services().errorAlert(message);
    return 0;
}

}  // extern "C"

const HandleSuite2 handleSuiteTable = {handleNew, brokerReserved, brokerReserved, handleSetLock};
const ZStringSuite1 zstringSuiteTable = {brokerReserved, zstringMake};
const ProgressSuite1 progressSuiteTable = {brokerReserved, brokerReserved, brokerReserved, progressSetTaskText};
LumoBasicSuite8 makeBasicSuiteTable()
{
    LumoBasicSuite8 table{};
    // Reserved slots get a function that does nothing, so a call through one returns instead of
    // jumping through a null pointer.
    table.reserved0 = table.reserved1 = table.reserved2 = brokerReserved;
    std::fill(std::begin(table.reserved4), std::end(table.reserved4), brokerReserved);
    std::fill(std::begin(table.reserved15), std::end(table.reserved15), brokerReserved);
    table.errorAlert = basicErrorAlert;
    table.numberToText = lumoNumberToText;
    table.yieldToHost = lumoYieldToHost;
    return table;
}

const LumoBasicSuite8 basicSuiteTable = makeBasicSuiteTable();

struct SuiteEntry {
    const char* name;
    int32_t version;
    const void* table;
};

const SuiteEntry suiteEntries[] = {
    {handleSuiteName, handleSuiteVersion, &handleSuiteTable},
    {zstringSuiteName, zstringSuiteVersion, &zstringSuiteTable},
    {progressSuiteName, progressSuiteVersion, &progressSuiteTable},
    {lumoBasicSuiteName, lumoBasicSuiteVersion, &basicSuiteTable},
    {lumoDialogSuiteName, lumoDialogSuiteVersion, &lumoDialogSuiteTable},
    {lumoItemSuiteName, lumoItemSuiteVersion, &lumoItemSuiteTable},
    {lumoNotifierSuiteName, lumoNotifierSuiteVersion, &lumoNotifierSuiteTable},
    {lumoListSuiteName, lumoListSuiteVersion, &lumoListSuiteTable},
    {lumoEntrySuiteName, lumoEntrySuiteVersion, &lumoEntrySuiteTable},
    {lumoTrackerSuiteName, lumoTrackerSuiteVersion, &lumoTrackerSuiteTable},
    {lumoDrawerSuiteName, lumoDrawerSuiteVersion, &lumoDrawerSuiteTable},
    {lumoImageSuiteName, lumoImageSuiteVersion, &lumoImageSuiteTable},
};

}  // namespace

HostServices::HostServices()
    : broker_{brokerAcquire, brokerRelease, brokerReserved, brokerAllocateBlock, brokerFreeBlock}
{
    // Throwing before the assignment leaves the first host registered, and the destructor does not
    // run for an object whose constructor threw.
    if (activeServices != nullptr)
        throw std::logic_error("only one host at a time");
    activeServices = this;
}

HostServices::~HostServices()
{
    // Frees what the module left behind, including blocks whose free was refused. The cast is
    // needed because the map's keys are pointers to const.
    for (const auto& [address, length] : liveBlocks)
        std::free(const_cast<void*>(address));
    activeServices = nullptr;
}

HostServices* HostServices::active()
{
    return activeServices;
}

std::map<std::string, int> HostServices::heldSuites() const
{
    std::map<std::string, int> held;
    // Replays the log: two acquires and one release of a name leave 1. Refused acquires never gave
    // a hold, so they are skipped. Versions are not told apart; the count is by name alone.
    for (const SuiteEvent& event : suiteEvents) {
        if (event.answer != 0)
            continue;
        int& count = held[event.name];
        count += event.acquire ? 1 : -1;
        if (count == 0)
            held.erase(event.name);
    }
    return held;
}

BrokerError HostServices::acquire(const char* name, int32_t version, const void** table)
{
    std::string suiteName = name != nullptr ? name : "";
    BrokerError answer = suiteNotFound;
    // A requested fault is looked up before the table, so it also refuses suites the host has. On
    // a refusal *table is left as the caller set it.
    if (auto fault = faults.suiteErrors.find(suiteName); fault != faults.suiteErrors.end()) {
        answer = fault->second;
    } else {
        // The loop runs on after a match, so the last row with this name decides the answer; keep
        // a name to one row.
        for (const SuiteEntry& entry : suiteEntries) {
            if (suiteName != entry.name)
                continue;
            // The name is known, so from here a failure means the wrong version, not a missing
            // suite.
            answer = suiteVersionMissing;
            if (version == entry.version) {
                *table = entry.table;
                answer = 0;
            }
        }
    }
    suiteEvents.push_back({true, suiteName, version, answer});
    return answer;
}

BrokerError HostServices::release(const char* name, int32_t version)
{
    std::string suiteName = name != nullptr ? name : "";
    // Must come before the event is logged, since this release would itself change the count. An
    // unmatched release is noted but still answered with success.
    if (heldSuites().count(suiteName) == 0)
        protocolErrors.push_back("release of a suite not held: " + suiteName);
    suiteEvents.push_back({false, suiteName, version, 0});
    return 0;
}

BrokerError HostServices::allocateBlock(uint32_t size, void** address)
{
    blockRequests.push_back(size);
    // Refused requests count too. With refuseBlocksFrom at 3, requests 1 and 2 are served and the
    // third and later ones refused.
    ++blockRequestCount_;
    if (faults.refuseBlocksFrom > 0 && blockRequestCount_ >= faults.refuseBlocksFrom) {
        *address = nullptr;
        return faults.refusalAnswer;
    }
    // malloc may answer null for zero bytes, which would look like exhausted memory, so one byte
    // is asked for; the length recorded stays 0.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        return 0x214D454D;  // '!MEM'
    liveBlocks[block] = size;
    // Blocks of 100 and 50 raise the peak to 150; freeing the 100 and taking 30 leaves 80 live and
    // the peak still 150.
    liveBlockBytes_ += size;
    if (liveBlockBytes_ > peakBlockBytes_)
        peakBlockBytes_ = liveBlockBytes_;
    *address = block;
    return 0;
}

BrokerError HostServices::freeBlock(void* address)
{
    auto live = liveBlocks.find(address);
    if (live == liveBlocks.end()) {
        protocolErrors.push_back("free of a block the host did not give");
        return 0x5041524D;  // 'PARM'
    }
    // A refused free leaves the block in liveBlocks and in the byte total, so the module may try
    // again and the destructor can still release it.
    if (faults.freeRefusal != 0)
        return faults.freeRefusal;
    liveBlockBytes_ -= live->second;
    liveBlocks.erase(live);
    std::free(address);
    return 0;
}

HostHandle HostServices::newHandle(int32_t size)
{
    if (size < 0)
        return nullptr;
    // Each record has its own allocation, so the pointer handed out as the handle stays valid when
    // the vector grows.
    handles_.push_back(std::make_unique<HostHandleRecord>());
    handles_.back()->bytes.assign(static_cast<size_t>(size), 0);
    return handles_.back().get();
}

void HostServices::setLock(HostHandle handle, uint8_t lock, void** address)
{
    bool known = false;
    // Compares pointer values without reading through handle, so a null or foreign one is reported
    // and not dereferenced.
    for (const auto& record : handles_)
        known = known || record.get() == handle;
    if (!known) {
        protocolErrors.push_back("lock of a handle the host did not make");
        if (address != nullptr)
            *address = nullptr;
        return;
    }
    if (lock != 0 && faults.unlockableHandles.count(handle) != 0) {
        if (address != nullptr)
            *address = nullptr;
        return;
    }
    // Locks nest: two locks need two unlocks to bring the count back to 0.
    if (lock != 0) {
        ++handle->lockCount;
    } else if (handle->lockCount == 0) {
        protocolErrors.push_back("unlock of a handle that is not locked");
    } else {
        --handle->lockCount;
    }
    // Unlocks reach this as well and also get the address. For a handle of zero bytes it may be
    // null, as an empty vector's data can be.
    if (address != nullptr)
        *address = handle->bytes.data();
}

ZString HostServices::makeString(const char* text, uint32_t length)
{
    strings_.push_back(std::make_unique<HostZStringRecord>());
    // Copies exactly length bytes and looks for no terminator, so the text may contain zero bytes;
    // null text gives an empty string.
    if (text != nullptr)
        strings_.back()->text.assign(text, length);
    return strings_.back().get();
}

void HostServices::setTaskText(ZString text)
{
    progressCaptions.push_back(text != nullptr ? text->text : std::string());
    if (onCaption)
        onCaption(progressCaptions.back());
}

void HostServices::errorAlert(const char* message)
{
    alerts.push_back(message != nullptr ? message : "");
    if (onAlert)
        onAlert(alerts.back());
}
