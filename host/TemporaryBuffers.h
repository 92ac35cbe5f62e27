// The host's temporary-buffer routines (BufferProcs): numbered buffers the
// module allocates, locks, unlocks and frees.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HostParams.h"

struct BufferFaults {
    int16_t version = 2;
    int16_t routineCount = 5;
    int missingRoutine = -1;  // 0..4: that routine's pointer is null
    // Refuse every allocation larger than this many bytes; negative: none.
    int64_t largestBuffer = -1;
};

class TemporaryBuffers {
public:
    TemporaryBuffers();
    ~TemporaryBuffers();
    TemporaryBuffers(const TemporaryBuffers&) = delete;
    TemporaryBuffers& operator=(const TemporaryBuffers&) = delete;

    // The table as the faults describe it, rebuilt on every call.
    BufferProcs* procs();

    BufferFaults faults;
    std::vector<int32_t> requests;  // sizes asked for, in order
    std::vector<std::string> protocolErrors;
    size_t liveCount() const { return buffers_.size(); }
    int64_t peakBytes() const { return peakBytes_; }

    int16_t allocate(int32_t size, int32_t* bufferId);
    void* lock(int32_t bufferId);
    void unlock(int32_t bufferId);
    void release(int32_t bufferId);

private:
    struct Buffer {
        std::unique_ptr<uint8_t[]> bytes;
        int32_t size = 0;
        int lockCount = 0;
    };
    Buffer* find(int32_t bufferId, const char* operation);

    BufferProcs procs_{};
    std::map<int32_t, Buffer> buffers_;
    int32_t nextId_ = 1;
    int64_t liveBytes_ = 0;
    int64_t peakBytes_ = 0;
};
