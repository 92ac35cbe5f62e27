// The import as the image and the dialog see it: the host's parameter block
// of the call under way, the host's temporary buffers and what the host
// takes. The plug-in object is one and keeps it current; the layers beneath
// read it here and never call back up into the plug-in layer. A failure
// that ends the import beneath that layer is raised as an ImportFailure.
#pragma once

#include <cstdint>

#include "HostCapabilities.h"
#include "HostParams.h"

class ImageHost {
public:
    // The block of the call under way; null before the first call.
    FormatParams* hostParams() const { return params_; }
    const HostCapabilities& hostCapabilities() const { return capabilities_; }

    // A locked temporary buffer of the host, or null when the host cannot
    // give one; bufferId receives its id (0 on failure). Never raises.
    void* allocateLockedBuffer(int32_t size, int32_t& bufferId);
    // Returns a buffer through the routines it was allocated with, whatever
    // the host's block holds by now.
    void freeBuffer(int32_t bufferId);

protected:
    ImageHost() = default;
    ~ImageHost() = default;
    ImageHost(const ImageHost&) = delete;
    ImageHost& operator=(const ImageHost&) = delete;

    void setHostParams(FormatParams* params) { params_ = params; }
    void setHostCapabilities(const HostCapabilities& capabilities) { capabilities_ = capabilities; }

private:
    BufferProcs* usableBufferProcs() const;

    FormatParams* params_ = nullptr;
    HostCapabilities capabilities_;
    // The host's buffer routines as they were when the buffers were
    // allocated; empty until then.
    BufferProcs allocatedWith_{};
};

// Ends the import with the result it carries; the plug-in object makes it
// its own.
struct ImportFailure {
    int16_t result;
};
