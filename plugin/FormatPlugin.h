// A file-format plug-in: the parameter block of the current call and one
// handler per file-format selector, with the rule that says which selectors
// finish the object. It is the import's host for the layers beneath
// (ImageHost), which keeps the block.
#pragma once

#include "ImageHost.h"
#include "Plugin.h"

class FormatPlugin : public Plugin, public ImageHost {
public:
    bool dispatch(int16_t selector, void* params) override;

    FormatParams* params() const { return hostParams(); }

protected:
    virtual void prepareRead() {}
    virtual void startRead() {}
    virtual void continueRead() {}
    virtual void finishRead() {}
    // The host's further phases, selectors 5 to 17: no work for a reader.
    virtual void otherPhase(int16_t /*selector*/) {}
};
