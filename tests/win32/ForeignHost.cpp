#include "ForeignHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "HostParams.h"
#include "HostSuites.h"
#include "LumoSuites.h"

// uint32_t foreignCall(const void* function, const uint32_t* arguments,
//                      uint32_t count, uint32_t misalignment)
// Calls function with count 32-bit arguments from a stack that is
// misalignment bytes past a 16-byte boundary at the call, as a host with a
// 4-byte stack may call. The stack is taken back from EBP afterwards, so
// cdecl and stdcall functions alike may be called.
asm(R"(
    .text
    .globl _foreignCall
_foreignCall:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    leal 0(,%ecx,4), %ebx
    movl %esp, %edi
    subl %ebx, %edi
    subl $16, %edi
    andl $-16, %edi
    addl 20(%ebp), %edi
    movl %edi, %esp
    xorl %ebx, %ebx
1:
    cmpl %ecx, %ebx
    jae 2f
    movl (%esi,%ebx,4), %edx
    movl %edx, (%esp,%ebx,4)
    incl %ebx
    jmp 1b
2:
    call *8(%ebp)
    leal -12(%ebp), %esp
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    ret
)");

extern "C" uint32_t foreignCall(const void* function, const uint32_t* arguments, uint32_t count,
                                uint32_t misalignment);

DLGPROC genericProcOfModule = nullptr;

// Where a thunk notes the state a call of the module into this host found.
extern "C" void checkHostCall();

namespace {

ForeignHost* activeHost = nullptr;

constexpr uint32_t misalignments[] = {4, 8, 12};

void install(uint16_t x87, uint32_t sse)
{
    // Flags left by this program's own arithmetic would trap at once under
    // a control word that unmasks them.
    asm volatile("fnclex\n\tfldcw %0" : : "m"(x87) : "memory");
    asm volatile("ldmxcsr %0" : : "m"(sse) : "memory");
}

std::string describe(const SeenFloatingPoint& seen)
{
    char text[64];
    std::snprintf(text, sizeof text, "x87 %04X (flags %02X), MXCSR %08lX", seen.x87, seen.x87Flags,
                  static_cast<unsigned long>(seen.sse));
    return text;
}

// Code that the module calls in place of one of this host's routines: it
// notes the state the call found and goes on to the routine, with the
// stack as the module made it.
//   call dword ptr [hostCallCheck]
//   jmp dword ptr [target]
struct Thunk {
    uint8_t code[12];
    const void* target;
};
static_assert(sizeof(Thunk) == 16);

const void* hostCallCheck = reinterpret_cast<const void*>(&checkHostCall);

class ThunkArena {
public:
    static constexpr size_t capacity = 4096;

    ThunkArena()
        : thunks_(static_cast<Thunk*>(
              VirtualAlloc(nullptr, capacity * sizeof(Thunk), MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE)))
    {
        if (thunks_ == nullptr)
            throw std::runtime_error("no memory for the host's thunks");
    }

    // The thunk in front of target, made once per routine.
    const void* thunkFor(const void* target, const std::string& label)
    {
        auto found = byTarget_.find(target);
        if (found != byTarget_.end())
            return found->second;
        if (labels_.size() == capacity)
            throw std::runtime_error("out of thunks");
        Thunk& thunk = thunks_[labels_.size()];
        const uint8_t code[] = {0xFF, 0x15, 0, 0, 0, 0, 0xFF, 0x25, 0, 0, 0, 0};
        std::copy(std::begin(code), std::end(code), thunk.code);
        const uint32_t check = reinterpret_cast<uint32_t>(&hostCallCheck);
        const uint32_t slot = reinterpret_cast<uint32_t>(&thunk.target);
        std::memcpy(thunk.code + 2, &check, 4);
        std::memcpy(thunk.code + 8, &slot, 4);
        thunk.target = target;
        FlushInstructionCache(GetCurrentProcess(), &thunk, sizeof thunk);
        labels_.push_back(label);
        byTarget_[target] = &thunk;
        return &thunk;
    }

    // The routine of the thunk a return address lies in.
    const std::string& labelOf(const void* returnAddress) const
    {
        const size_t index = static_cast<size_t>(static_cast<const uint8_t*>(returnAddress) -
                                                 reinterpret_cast<const uint8_t*>(thunks_)) /
                             sizeof(Thunk);
        return labels_.at(index);
    }

private:
    Thunk* thunks_;
    std::vector<std::string> labels_;
    std::map<const void*, const void*> byTarget_;
};

ThunkArena& arena()
{
    static ThunkArena thunks;
    return thunks;
}

template <typename Function>
Function checked(Function function, const std::string& label)
{
    if (function == nullptr)
        return nullptr;
    return reinterpret_cast<Function>(
        const_cast<void*>(arena().thunkFor(reinterpret_cast<const void*>(function), label)));
}

template <typename Value>
uint32_t word(Value value)
{
    uint32_t bits = 0;
    static_assert(sizeof(Value) <= sizeof bits);
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

// The suites' tables as the module gets them from this host, by the host's
// own: every routine behind a thunk, and the ones that take the module's
// procedures replaced. The host's tables live as long as the program.
std::map<const void*, std::vector<const void*>> wrappedTables;
const LumoItemSuite8* hostItemSuite = nullptr;
const LumoDialogSuite8* hostDialogSuite = nullptr;

}  // namespace

SeenFloatingPoint SeenFloatingPoint::now()
{
    SeenFloatingPoint seen{};
    uint16_t status = 0;
    asm volatile("fnstcw %0" : "=m"(seen.x87));
    asm volatile("fnstsw %0" : "=m"(status));
    asm volatile("stmxcsr %0" : "=m"(seen.sse));
    seen.x87Flags = status & 0x3F;
    return seen;
}

// This host's routines that take the module's procedures, and the
// procedures it calls them through.
struct ForeignHostCalls {
    static ForeignHost& host() { return *ForeignHost::active(); }

    // The state a routine of the host was called in, seen before any
    // floating-point work, is noted in this program's own state.
    static void arrive(const std::string& label, const SeenFloatingPoint& seen)
    {
        install(host().own_.x87, host().own_.sse);
        host().noteHostCall(label, seen);
    }
    // As a host's routine does, each returns to the module in the host's state.
    static void leave() { install(host().state_.x87, host().state_.sse); }

    // A routine of this host's own, for the span of its call from the module.
    class Routine {
    public:
        explicit Routine(const char* label) { arrive(label, SeenFloatingPoint::now()); }
        ~Routine() { leave(); }
        Routine(const Routine&) = delete;
        Routine& operator=(const Routine&) = delete;
    };

    static BrokerError acquireSuite(const char* name, int32_t version, const void** table)
    {
        const Routine routine("acquireSuite");
        const BrokerError answer = host().host.services.broker()->acquireSuite(name, version, table);
        if (answer == 0 && *table != nullptr)
            *table = wrap(name, *table);
        return answer;
    }
    static BrokerError releaseSuite(const char* name, int32_t version)
    {
        const Routine routine("releaseSuite");
        return host().host.services.broker()->releaseSuite(name, version);
    }

    static const void* wrap(const std::string& name, const void* table)
    {
        auto found = wrappedTables.find(table);
        if (found != wrappedTables.end())
            return found->second.data();
        const size_t slots = slotsOf(name);
        const auto* original = static_cast<const void* const*>(table);
        std::vector<const void*> copy(original, original + slots);
        for (size_t slot = 0; slot < slots; ++slot)
            if (copy[slot] != nullptr)
                copy[slot] = arena().thunkFor(copy[slot], name + " slot " + std::to_string(slot));
        if (name == lumoItemSuiteName) {
            hostItemSuite = static_cast<const LumoItemSuite8*>(table);
            put(copy, offsetof(LumoItemSuite8, setNotifyProc), &setNotifyProc);
            put(copy, offsetof(LumoItemSuite8, setDrawProc), &setDrawProc);
            put(copy, offsetof(LumoItemSuite8, setTrackProc), &setTrackProc);
            put(copy, offsetof(LumoItemSuite8, setFloatToTextProc), &setFloatToTextProc);
            put(copy, offsetof(LumoItemSuite8, setTextToFloatProc), &setTextToFloatProc);
        } else if (name == lumoDialogSuiteName) {
            hostDialogSuite = static_cast<const LumoDialogSuite8*>(table);
            put(copy, offsetof(LumoDialogSuite8, runModal), &runModal);
        }
        return wrappedTables.emplace(table, std::move(copy)).first->second.data();
    }

    template <typename Function>
    static void put(std::vector<const void*>& table, size_t offset, Function function)
    {
        table[offset / sizeof(void*)] = reinterpret_cast<const void*>(function);
    }

    static size_t slotsOf(const std::string& name)
    {
        const std::map<std::string, size_t> sizes = {
            {handleSuiteName, sizeof(HandleSuite2)},
            {progressSuiteName, sizeof(ProgressSuite1)},
            {zstringSuiteName, sizeof(ZStringSuite1)},
            {lumoBasicSuiteName, sizeof(LumoBasicSuite8)},
            {lumoDialogSuiteName, sizeof(LumoDialogSuite8)},
            {lumoItemSuiteName, sizeof(LumoItemSuite8)},
            {lumoNotifierSuiteName, sizeof(LumoNotifierSuite1)},
            {lumoListSuiteName, sizeof(LumoListSuite1)},
            {lumoEntrySuiteName, sizeof(LumoEntrySuite2)},
            {lumoTrackerSuiteName, sizeof(LumoTrackerSuite1)},
            {lumoDrawerSuiteName, sizeof(LumoDrawerSuite5)},
            {lumoImageSuiteName, sizeof(LumoImageSuite1)},
        };
        return sizes.at(name) / sizeof(void*);
    }

    // Keeps the module's procedure and hands the dialog manager this host's.
    template <typename Proc>
    static void keep(std::map<LumoItem, Proc>& procs, LumoItem item, Proc proc, Proc own,
                     void (*LumoItemSuite8::*setter)(LumoItem, Proc))
    {
        procs[item] = proc;
        (hostItemSuite->*setter)(item, proc != nullptr ? own : nullptr);
    }

    static void setNotifyProc(LumoItem item, LumoNotifyProc proc)
    {
        const Routine routine("setNotifyProc");
        keep(host().notifyProcs_, item, proc, &notify, &LumoItemSuite8::setNotifyProc);
    }
    static void setDrawProc(LumoItem item, LumoDrawProc proc)
    {
        const Routine routine("setDrawProc");
        keep(host().drawProcs_, item, proc, &draw, &LumoItemSuite8::setDrawProc);
    }
    static void setTrackProc(LumoItem item, LumoTrackProc proc)
    {
        const Routine routine("setTrackProc");
        keep(host().trackProcs_, item, proc, &track, &LumoItemSuite8::setTrackProc);
    }
    static void setFloatToTextProc(LumoItem item, LumoFloatToTextProc proc)
    {
        const Routine routine("setFloatToTextProc");
        keep(host().floatToTextProcs_, item, proc, &floatToText, &LumoItemSuite8::setFloatToTextProc);
    }
    static void setTextToFloatProc(LumoItem item, LumoTextToFloatProc proc)
    {
        const Routine routine("setTextToFloatProc");
        keep(host().textToFloatProcs_, item, proc, &textToFloat, &LumoItemSuite8::setTextToFloatProc);
    }
    static int32_t runModal(void* pluginRef, const char* name, int32_t resourceId, int32_t style, LumoInitProc init,
                            int32_t reservedFlags, void* reservedData)
    {
        const Routine routine("runModal");
        host().initProc_ = init;
        return hostDialogSuite->runModal(pluginRef, name, resourceId, style, init != nullptr ? &initDialog : nullptr,
                                         reservedFlags, reservedData);
    }

    static int32_t initDialog(LumoDialog dialog)
    {
        return static_cast<int32_t>(host().enter("init procedure", reinterpret_cast<const void*>(host().initProc_),
                                                 {word(dialog)}));
    }
    static void notify(LumoItem item, LumoNotifier notifier)
    {
        host().enter("notify procedure", reinterpret_cast<const void*>(host().notifyProcs_.at(item)),
                     {word(item), word(notifier)});
    }
    static void draw(LumoItem item, LumoDrawer drawer)
    {
        host().enter("draw procedure", reinterpret_cast<const void*>(host().drawProcs_.at(item)),
                     {word(item), word(drawer)});
    }
    static LumoBoolean track(LumoItem item, LumoTracker tracker)
    {
        return static_cast<LumoBoolean>(host().enter(
            "track procedure", reinterpret_cast<const void*>(host().trackProcs_.at(item)), {word(item), word(tracker)}));
    }
    static LumoBoolean floatToText(LumoItem item, float value, char* text)
    {
        return static_cast<LumoBoolean>(
            host().enter("float-to-text procedure", reinterpret_cast<const void*>(host().floatToTextProcs_.at(item)),
                         {word(item), word(value), word(text)}));
    }
    static LumoBoolean textToFloat(LumoItem item, const char* text, float* value)
    {
        return static_cast<LumoBoolean>(
            host().enter("text-to-float procedure", reinterpret_cast<const void*>(host().textToFloatProcs_.at(item)),
                         {word(item), word(text), word(value)}));
    }

    // The entry point, called with the host's routines behind thunks.
    static void callEntry(PluginMainProc entryPoint, int16_t selector, void* params, intptr_t* data, int16_t* result)
    {
        ForeignHost& self = host();
        if (selector == selectorAbout) {
            static_cast<AboutParams*>(params)->suiteBroker = &self.broker_;
        } else {
            FormatParams& format = *static_cast<FormatParams*>(params);
            format.suiteBroker = &self.broker_;
            if (format.bufferProcs != nullptr) {
                const BufferProcs& procs = *format.bufferProcs;
                self.bufferProcs_ = procs;
                self.bufferProcs_.allocateProc = checked(procs.allocateProc, "allocateBuffer");
                self.bufferProcs_.lockProc = checked(procs.lockProc, "lockBuffer");
                self.bufferProcs_.unlockProc = checked(procs.unlockProc, "unlockBuffer");
                self.bufferProcs_.freeProc = checked(procs.freeProc, "freeBuffer");
                self.bufferProcs_.reservedProc = checked(procs.reservedProc, "reservedBufferProc");
                format.bufferProcs = &self.bufferProcs_;
            }
            format.progressProc = checked(format.progressProc, "progressProc");
            format.advanceState = checked(format.advanceState, "advanceState");
        }
        self.enter("PluginMain", reinterpret_cast<const void*>(entryPoint),
                   {word(static_cast<int32_t>(selector)), word(params), word(data), word(result)});
    }
};

// Called from a thunk, before any floating-point work of its own. The
// routine behind the thunk is the stand-in host's, which runs in the state
// of the host it stands in for.
extern "C" void checkHostCall()
{
    const SeenFloatingPoint seen = SeenFloatingPoint::now();
    ForeignHostCalls::arrive(arena().labelOf(__builtin_return_address(0)), seen);
    ForeignHostCalls::leave();
}

ForeignHost::ForeignHost(const std::string& modulePath, const HostFloatingPoint& state)
    : host(modulePath), state_(state), own_(SeenFloatingPoint::now())
{
    if (activeHost != nullptr)
        throw std::logic_error("one foreign host at a time");
    activeHost = this;
    SuiteBroker& real = *host.services.broker();
    broker_ = {&ForeignHostCalls::acquireSuite, &ForeignHostCalls::releaseSuite,
               checked(real.reserved2, "broker reserved"), checked(real.allocateBlock, "allocateBlock"),
               checked(real.freeBlock, "freeBlock")};
    host.entryCaller = &ForeignHostCalls::callEntry;
}

ForeignHost::~ForeignHost()
{
    activeHost = nullptr;
}

std::string ForeignHost::faultText() const
{
    std::string text;
    for (const std::string& fault : faults)
        text += fault + "\n";
    return text;
}

ForeignHost* ForeignHost::active()
{
    return activeHost;
}

uint32_t ForeignHost::enter(const char* label, const void* function, std::initializer_list<uint32_t> arguments)
{
    const uint32_t misalignment = misalignments[misalignment_++ % 3];
    ++entries;
    install(state_.x87, state_.sse);
    const uint32_t answer =
        foreignCall(function, arguments.begin(), static_cast<uint32_t>(arguments.size()), misalignment);
    const SeenFloatingPoint seen = SeenFloatingPoint::now();
    install(own_.x87, own_.sse);
    if (seen.x87 != state_.x87 || seen.sse != state_.sse || seen.x87Flags != 0)
        faults.push_back(std::string(label) + " returned with " + describe(seen) + " (stack misaligned by " +
                         std::to_string(misalignment) + ")");
    return answer;
}

void ForeignHost::noteHostCall(const std::string& label, const SeenFloatingPoint& seen)
{
    ++hostCalls;
    if (seen.x87 != state_.x87 || seen.sse != state_.sse || seen.x87Flags != 0)
        faults.push_back(label + " was called with " + describe(seen));
}

INT_PTR CALLBACK foreignGenericProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return static_cast<INT_PTR>(ForeignHost::active()->enter(
        "generic dialog procedure", reinterpret_cast<const void*>(genericProcOfModule),
        {word(dialog), word(message), word(wParam), word(lParam)}));
}
