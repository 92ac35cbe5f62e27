// What an image needs of the import that owns it: the host's locked
// buffers, the parameter block its rows go out through, the host's version
// and the import's result. The plug-in object implements it, so that the
// image never sees the plug-in layer.
#pragma once

#include <cstdint>

#include "HostParams.h"

class ImageHost {
public:
    // A locked temporary buffer of the host, or null when the host cannot
    // give one; bufferId receives its id (0 on failure).
    virtual void* allocateLockedBuffer(int32_t size, int32_t& bufferId) = 0;
    // Returns a buffer through the routines it was allocated with.
    virtual void freeBuffer(int32_t bufferId) = 0;
    // Stores code as the import's result and raises the import with it.
    [[noreturn]] virtual void raiseImport(int16_t code) = 0;

    virtual FormatParams* hostParams() const = 0;
    // The host's major version; 0 when it cannot be determined.
    virtual uint8_t hostMajorVersion() const = 0;
    virtual int16_t importResult() const = 0;
    virtual void setImportResult(int16_t code) = 0;

protected:
    ~ImageHost() = default;
};
