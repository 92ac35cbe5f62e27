// A module-wide reference to one host suite, acquired from the broker of the
// current call on first use and kept until it is released.
#pragma once

#include <cstdint>

#include "HostSuites.h"

// Raised, like a broker error, when a suite is needed outside a host call.
inline constexpr BrokerError noBrokerError = 0x5061726D;  // 'Parm'

class SuiteRef {
public:
    constexpr SuiteRef(const char* name, int32_t version) : name_(name), version_(version) {}

    // The suite's table, acquired if need be. Raises the broker's error code
    // (a BrokerError) when the broker refuses or there is no broker.
    const void* get();
    // Whether the table can be had, acquiring it if need be. Never raises:
    // a suite that only adds to what the user sees (a caption) is skipped
    // when the host refuses it or no broker is present.
    bool isAvailable();
    // Hands the suite back when it was acquired and a broker is present.
    void release();

    BrokerError lastError() const { return lastError_; }

private:
    // Acquires the table if need be; answers 0 when it is held, else the
    // code get raises.
    BrokerError acquire();

    const char* name_;
    int32_t version_;
    const void* table_ = nullptr;
    BrokerError lastError_ = 0;
};

template <typename Table>
class Suite : public SuiteRef {
public:
    using SuiteRef::SuiteRef;
    const Table* operator->() { return static_cast<const Table*>(get()); }
};

extern Suite<HandleSuite2> handleSuite;
extern Suite<ProgressSuite1> progressSuite;
extern Suite<ZStringSuite1> zstringSuite;
extern Suite<LumoBasicSuite8> basicSuite;

// Hands back every suite held outside the dialog: the handle, string and
// alert suites, which live as long as a plug-in object, and the progress
// suite, which normally goes with the image's file. The dialog suites go
// with the dialog.
void releaseHostSuites();
