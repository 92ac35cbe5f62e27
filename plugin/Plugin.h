// The plug-in object of one import: its result code and the dispatch
// contract. Handlers report a failure by storing a code and raising the
// object itself (throw setResult(code)); the entry point catches it.
#pragma once

#include <cstdint>

#include "HostParams.h"

class Plugin {
public:
    Plugin() = default;
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // Answers the about selector; true when the object is finished.
    virtual bool showAbout(AboutParams* params);
    virtual ~Plugin();
    // Runs the handler of a selector; answers whether the object is finished.
    virtual bool dispatch(int16_t selector, void* params) = 0;

    Plugin* setResult(int16_t code)
    {
        resultCode_ = code;
        return this;
    }
    int16_t result() const { return resultCode_; }

private:
    int16_t resultCode_ = 0;
};
