#include "FitsFormatPlugin.h"

#include "HostProtocol.h"

namespace {

constexpr int16_t supportedBufferProcsVersion = 2;
constexpr int16_t requiredBufferProcsCount = 5;

}  // namespace

bool FitsFormatPlugin::showAbout(AboutParams*)
{
    // The about selector always ends as cancelled, which also finishes the object.
    throw setResult(resultCancelled);
}

BufferProcs* FitsFormatPlugin::usableBufferProcs() const
{
    FormatParams* block = params();
    BufferProcs* procs = block != nullptr ? block->bufferProcs : nullptr;
    if (procs == nullptr || procs->version != supportedBufferProcsVersion ||
        procs->numBufferProcs < requiredBufferProcsCount)
        return nullptr;
    if (procs->allocateProc == nullptr || procs->lockProc == nullptr || procs->unlockProc == nullptr ||
        procs->freeProc == nullptr || procs->reservedProc == nullptr)
        return nullptr;
    return procs;
}

void* FitsFormatPlugin::allocateLockedBuffer(int32_t size, int32_t& bufferId)
{
    bufferId = 0;
    BufferProcs* procs = usableBufferProcs();
    int16_t answer = procs != nullptr ? procs->allocateProc(size, &bufferId) : resultNoMemory;
    if (answer != 0) {
        bufferId = 0;
        return nullptr;
    }
    return procs->lockProc(bufferId, 0);
}

void FitsFormatPlugin::freeBuffer(int32_t bufferId)
{
    if (BufferProcs* procs = usableBufferProcs()) {
        procs->unlockProc(bufferId);
        procs->freeProc(bufferId);
    }
}
