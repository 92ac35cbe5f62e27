// The host's side of the suite broker and its basic suites: handles,
// strings, progress captions and alerts. It records what the module did so
// that tests and the command line can report it, and it can be told to
// fail in the ways a real host may.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HostSuites.h"

struct HostHandleRecord {
    std::vector<uint8_t> bytes;
    int lockCount = 0;
};

struct HostZStringRecord {
    std::string text;
};

struct SuiteEvent {
    bool acquire;  // false: release
    std::string name;
    int32_t version;
    BrokerError answer;
};

// The broker's answers to a suite it does not have, by name or in the version asked for.
inline constexpr BrokerError suiteNotFound = 0x53214664;        // 'S!Fd'
inline constexpr BrokerError suiteVersionMissing = 0x53495673;  // 'SIVs'

// Failures the broker can be told to produce.
struct BrokerFaults {
    // Answer this error to every acquire of the named suite.
    std::map<std::string, BrokerError> suiteErrors;
    // Refuse block allocations from this (1-based) request on; 0: never.
    int refuseBlocksFrom = 0;
    // How a refused block request is answered: an error code, or (when 0)
    // success with a null address.
    BrokerError refusalAnswer = 0x214D454D;  // '!MEM'
    // Answer this error to every free and keep the block; 0: free it.
    BrokerError freeRefusal = 0;
    // Handles whose lock answers no address, as if the host had lost them.
    std::set<const HostHandleRecord*> unlockableHandles;
};

class HostServices {
public:
    HostServices();
    ~HostServices();
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    // Table the module receives in its parameter blocks.
    SuiteBroker* broker() { return &broker_; }

    BrokerFaults faults;

    // What the module did.
    std::vector<std::string> alerts;
    // Shows each alert to the person as the module raises it, when set; the
    // module waits until it returns.
    std::function<void(const std::string& message)> onAlert;
    std::vector<std::string> progressCaptions;
    std::vector<SuiteEvent> suiteEvents;
    std::vector<uint32_t> blockRequests;  // lengths, in order of request
    std::map<const void*, uint32_t> liveBlocks;
    // Most bytes in live blocks at any one time.
    uint64_t peakBlockBytes() const { return peakBlockBytes_; }
    std::vector<std::string> protocolErrors;  // what a real host would reject
    // Told each caption as the module shows it.
    std::function<void(const std::string& caption)> onCaption;

    // Suites acquired and not yet released, by name.
    std::map<std::string, int> heldSuites() const;
    // Handles made through the handle suite, kept for as long as the host lives.
    const std::vector<std::unique_ptr<HostHandleRecord>>& handles() const { return handles_; }

    // Called by the C entry points of the tables.
    BrokerError acquire(const char* name, int32_t version, const void** table);
    BrokerError release(const char* name, int32_t version);
    BrokerError allocateBlock(uint32_t size, void** address);
    BrokerError freeBlock(void* address);
    HostHandle newHandle(int32_t size);
    void setLock(HostHandle handle, uint8_t lock, void** address);
    ZString makeString(const char* text, uint32_t length);
    void setTaskText(ZString text);
    void errorAlert(const char* message);

    // The instance the C entry points reach; one host at a time.
    static HostServices* active();

private:
    SuiteBroker broker_;
    std::vector<std::unique_ptr<HostHandleRecord>> handles_;
    std::vector<std::unique_ptr<HostZStringRecord>> strings_;
    int blockRequestCount_ = 0;
    uint64_t liveBlockBytes_ = 0;
    uint64_t peakBlockBytes_ = 0;
};
