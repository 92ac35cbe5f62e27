// A file-format plug-in: the parameter block of the current call and one
// handler per file-format selector, with the rule that says which selectors
// finish the object.
#pragma once

#include "Plugin.h"

class FormatPlugin : public Plugin {
public:
    bool dispatch(int16_t selector, void* params) override;

    FormatParams* params() const { return params_; }

protected:
    virtual void prepareRead() {}
    virtual void startRead() {}
    virtual void continueRead() {}
    virtual void finishRead() {}
    // The host's further phases, selectors 5 to 17: no work for a reader.
    virtual void otherPhase(int16_t /*selector*/) {}

private:
    FormatParams* params_ = nullptr;
};
