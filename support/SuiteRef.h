// A module-wide reference to one host suite, acquired from the broker of the
// current call on first use and kept until it is released.
#pragma once

#include <cstdint>

#include "HostCall.h"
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

// The module's reference to one suite. The module calls the suite through a
// table of its own, inHostState, whose operations call the host's with
// hostCall, so that the host's code runs in the host's floating-point
// state. Where a suite is defined, its inHostState names each operation the
// module calls (lent<&Table::operation>); the others stay null, so that a
// call through one the table forgot fails at once.
template <typename Table>
class Suite : public SuiteRef {
public:
    using SuiteRef::SuiteRef;
    const Table* operator->()
    {
        host = static_cast<const Table*>(get());
        return &inHostState;
    }

    // The host's table, as the reference last handed it out.
    static inline const Table* host = nullptr;
    static const Table inHostState;
};

template <auto Operation>
struct HostOperation;

template <typename Table, typename Result, typename... Parameters, Result (*Table::*Operation)(Parameters...)>
struct HostOperation<Operation> {
    static Result call(Parameters... arguments) { return hostCall(Suite<Table>::host->*Operation, arguments...); }
};

// The module's operation that calls the host's Operation of its suite.
template <auto Operation>
inline constexpr auto lent = &HostOperation<Operation>::call;

extern Suite<HandleSuite2> handleSuite;
extern Suite<ProgressSuite1> progressSuite;
extern Suite<ZStringSuite1> zstringSuite;
extern Suite<LumoBasicSuite8> basicSuite;
// Their tables of the module's, defined with them.
template <>
const HandleSuite2 Suite<HandleSuite2>::inHostState;
template <>
const ProgressSuite1 Suite<ProgressSuite1>::inHostState;
template <>
const ZStringSuite1 Suite<ZStringSuite1>::inHostState;
template <>
const LumoBasicSuite8 Suite<LumoBasicSuite8>::inHostState;

// Hands back every suite held outside the dialog: the handle, string and
// alert suites, which live as long as a plug-in object, and the progress
// suite, which normally goes with the image's file. The dialog suites go
// with the dialog.
void releaseHostSuites();
