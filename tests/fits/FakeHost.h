// A host for unit tests of the image object, and the image's host (the
// import's side that the plug-in object is in the module): a parameter block
// whose temporary buffers, progress and advance-state routines are backed by
// this object and record what the module does, and a suite broker that hands
// out the progress and string suites. Only one may exist at a time; while it
// does, it is the broker of the current call.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "HostParams.h"
#include "ImageHost.h"

class FakeHost : public ImageHost {
public:
    // One call of the advance-state routine: the rectangle described and the
    // row's samples, read at the sample width the block gave.
    struct Delivery {
        int16_t top;
        int16_t bottom;
        int16_t left;
        int16_t right;
        int16_t loPlane;
        int16_t hiPlane;
        int32_t transparencyIndex;
        std::vector<uint32_t> samples;
    };

    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // What a host of this major version takes, as the plug-in object
    // would find it.
    void runAsVersion(uint8_t major) { setHostCapabilities(HostCapabilities::ofMajorVersion(major)); }

    size_t liveBuffers() const { return buffers_.size(); }

    FormatParams params{};
    BufferProcs bufferProcs{};

    bool refuseBuffers = false;
    bool lockFails = false;
    std::vector<int32_t> requestedSizes;

    // Answers of the advance-state routine, in call order; 0 once used up.
    std::vector<int16_t> advanceAnswers;
    std::vector<Delivery> deliveries;
    std::vector<std::pair<int32_t, int32_t>> progress;
    std::vector<std::string> captions;

private:
    static FakeHost* active;

    static int16_t allocate(int32_t size, int32_t* bufferId);
    static void* lock(int32_t bufferId, uint8_t moveHigh);
    static void unlock(int32_t bufferId);
    static void release(int32_t bufferId);
    static void reserved();
    static int16_t advanceState();
    static void reportProgress(int32_t done, int32_t total);
    static BrokerError acquireSuite(const char* name, int32_t version, const void** table);
    static BrokerError releaseSuite(const char* name, int32_t version);
    static BrokerError makeString(const char* text, uint32_t length, ZString* string);
    static void setTaskText(ZString text);

    SuiteBroker broker_{};
    std::map<int32_t, void*> buffers_;
    int32_t nextBufferId_ = 1;
    std::deque<std::string> strings_;  // the host strings made, at stable addresses
};
