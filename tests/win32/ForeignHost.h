// The stand-in host as another compiler's host would drive the module. Such
// a host keeps its stack aligned to 4 bytes only and its floating-point
// state as it likes, so this one calls every entry of the module (the entry
// point, each procedure the module hands its dialog manager, the generic
// dialog procedure) with the stack misaligned by 4, 8 and 12 bytes in turn
// and in a state of its choosing. After each entry it checks that its state
// is back as it was, and at each call the module makes into it (the broker,
// the suites, the parameter block's routines) that the module lent it its
// state for the call. The files of this host are compiled as such a host is:
// 4-byte stack, x87 arithmetic, no SSE.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PluginHost.h"

// The floating-point controls a host keeps: x87 control word and MXCSR.
struct HostFloatingPoint {
    const char* name;
    uint16_t x87;
    uint32_t sse;
};

// The state a host built by the platform's compiler starts in.
inline constexpr HostFloatingPoint platformDefault{"the platform's default", 0x027F, 0x1F80};

// What a state of a thread is seen to be: its controls and, of the x87
// unit, the exception flags raised and not cleared.
struct SeenFloatingPoint {
    uint16_t x87;
    uint16_t x87Flags;
    uint32_t sse;

    static SeenFloatingPoint now();
};

class ForeignHost {
public:
    // Loads the module; throws as PluginHost does.
    ForeignHost(const std::string& modulePath, const HostFloatingPoint& state);
    ~ForeignHost();
    ForeignHost(const ForeignHost&) = delete;
    ForeignHost& operator=(const ForeignHost&) = delete;

    // The stand-in host underneath: imports, about requests and dialogs go
    // through it as usual.
    PluginHost host;
    // What broke the rules, one line each, naming the entry or the host's
    // routine and the state found there.
    std::vector<std::string> faults;
    // The faults, one a line.
    std::string faultText() const;
    int entries = 0;
    int hostCalls = 0;

    // Calls function, a procedure of the module, as an entry from this host;
    // answers EAX.
    uint32_t enter(const char* label, const void* function, std::initializer_list<uint32_t> arguments);
    // Notes a call of the module into this host, found in the state seen.
    void noteHostCall(const std::string& label, const SeenFloatingPoint& seen);

    // The host being driven; one at a time.
    static ForeignHost* active();

private:
    friend struct ForeignHostCalls;

    HostFloatingPoint state_;
    // The controls this program's own code runs in.
    SeenFloatingPoint own_;
    int misalignment_ = 0;
    SuiteBroker broker_{};
    BufferProcs bufferProcs_{};
    // The module's procedures the dialog manager was given, which this host
    // calls through procedures of its own.
    std::map<LumoItem, LumoNotifyProc> notifyProcs_;
    std::map<LumoItem, LumoDrawProc> drawProcs_;
    std::map<LumoItem, LumoTrackProc> trackProcs_;
    std::map<LumoItem, LumoFloatToTextProc> floatToTextProcs_;
    std::map<LumoItem, LumoTextToFloatProc> textToFloatProcs_;
    LumoInitProc initProc_ = nullptr;
};

// The module's generic dialog procedure as the active foreign host calls
// it, a DLGPROC to hand the system; genericProcOfModule names the module's.
INT_PTR CALLBACK foreignGenericProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
extern DLGPROC genericProcOfModule;
