// The module's own GCC runtime, linked in statically, as it lives in a host
// process on Windows: what it is given when the module is loaded and what it
// gives back when the module is unloaded (Platform.h), and the two layers of
// it that the module provides itself because the runtime's own would stay
// behind in the host after every unload. Compiled into each module, so that
// these come before the runtime's libraries in the link.
//
// The threads layer ("gthreads") is what the C++ library locks with, once
// per process or per object: the runtime's gives each mutex a semaphore that
// nothing closes, one handle per load. These mutexes are slim reader/writer
// locks, kept in the word where the runtime's keep their semaphore, and take
// no handle. Emulated thread-local storage, which the C++ library keeps its
// exception stack in, takes a TLS slot of the process and never gives it
// back; this one hands its slot back, and every thread's values, as the
// module is unloaded. The structures are those of GCC 12's gthr-win32.h and
// emutls.c, with which the runtime was built. The unwinder's lock, which
// the runtime builds in, takes a semaphore as it is first needed and never
// closes it: the module is linked with --wrap for CreateSemaphoreW
// (PluginModule.cmake), so that the unwinder's calls, the only ones left,
// come here, and its semaphores go as the module is unloaded.
#include <windows.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Platform.h"

namespace __gnu_cxx {
void __freeres() noexcept;
}

extern "C" {

// The unwinder of the runtime, as GCC declares it.
struct dwarf_eh_bases {
    void* tbase;
    void* dbase;
    void* func;
};
void __register_frame(const void* begin);
void __deregister_frame(const void* begin);

struct GthreadOnce {
    int done;
    long started;
};
struct GthreadMutex {
    long counter;
    void* sema;
};
struct GthreadRecursiveMutex {
    long counter;
    long depth;
    unsigned long owner;
    void* sema;
};

// The mingw runtime's destructors of thread keys, run as threads end.
int __mingwthr_key_dtor(unsigned long key, void (*destructor)(void*));
int __mingwthr_remove_key_dtor(unsigned long key);

// One variable of emulated thread-local storage, as the compiler lays it out.
struct EmulatedVariable {
    uintptr_t size;
    uintptr_t align;
    union {
        uintptr_t index;  // 1-based, 0 until the variable is first used
        void* single;
    } location;
    const void* initialValue;  // null: zeros
};

// The system's CreateSemaphoreW, and the module's in its place (--wrap).
extern HANDLE(WINAPI* systemCreateSemaphore)(LPSECURITY_ATTRIBUTES, LONG, LONG, LPCWSTR) __asm__(
    "___real__imp__CreateSemaphoreW@16");
HANDLE WINAPI runtimeCreateSemaphore(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG most, LPCWSTR name);
HANDLE(WINAPI* runtimeCreateSemaphoreAddress)(LPSECURITY_ATTRIBUTES, LONG, LONG, LPCWSTR) __asm__(
    "___wrap__imp__CreateSemaphoreW@16") = &runtimeCreateSemaphore;

}  // extern "C"

namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*));

SRWLOCK* lockOf(void** word)
{
    return reinterpret_cast<SRWLOCK*>(word);
}

// --- Frame tables ---------------------------------------------------------

// The shared runtime of the mingw compilers, which other modules of a
// process may have loaded.
constexpr char sharedGccRuntime[] = "libgcc_s_dw2-1.dll";

// The module's frame tables, when they had to be handed to its own
// unwinder here.
const void* framesHandedOver = nullptr;

// The start of the module's section that holds address.
const void* sectionStartOf(HINSTANCE instance, const void* address)
{
    const auto* base = reinterpret_cast<const BYTE*>(instance);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
    const auto offset = static_cast<DWORD>(static_cast<const BYTE*>(address) - base);
    for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section)
        if (offset >= section->VirtualAddress && offset - section->VirtualAddress < section->Misc.VirtualSize)
            return base + section->VirtualAddress;
    return nullptr;
}

// --- The unwinder's semaphores ---------------------------------------------

SRWLOCK semaphoresLock = SRWLOCK_INIT;
HANDLE runtimeSemaphores[4];
size_t runtimeSemaphoreCount = 0;

// No thread runs the module's code as it is unloaded, so the locks they
// belong to are free and never wait on them again.
void closeRuntimeSemaphores()
{
    for (size_t i = 0; i < runtimeSemaphoreCount; ++i)
        CloseHandle(runtimeSemaphores[i]);
    runtimeSemaphoreCount = 0;
}

// --- Emulated thread-local storage ----------------------------------------

// One thread's values, in a list of every thread's, so that all can be
// given back at once.
struct ThreadValues {
    ThreadValues* next;
    uintptr_t count;
    void* values[1];  // count of them, each the start of one variable's storage
};

SRWLOCK storageLock = SRWLOCK_INIT;
DWORD storageSlot = TLS_OUT_OF_INDEXES;
uintptr_t variablesNumbered = 0;
ThreadValues* everyThread = nullptr;

void* heapAllocate(size_t bytes)
{
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes);
}

[[noreturn]] void outOfStorage()
{
    // As the runtime's own does: a thread-local variable that cannot be had
    // leaves nothing to go on with.
    std::abort();
}

// The storage of one variable for one thread, with the address to free it
// by in the word before it, as the runtime's own keeps it.
void* newValue(const EmulatedVariable& variable)
{
    const size_t align = variable.align > sizeof(void*) ? variable.align : sizeof(void*);
    auto* block = static_cast<char*>(heapAllocate(variable.size + sizeof(void*) + align - 1));
    if (block == nullptr)
        outOfStorage();
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + sizeof(void*) + align - 1) & ~(align - 1);
    void* value = reinterpret_cast<void*>(start);
    static_cast<void**>(value)[-1] = block;
    if (variable.initialValue != nullptr)
        std::memcpy(value, variable.initialValue, variable.size);
    return value;
}

// This thread's list of values, with room for the variable numbered index.
ThreadValues* threadValuesFor(uintptr_t index)
{
    auto* values = static_cast<ThreadValues*>(TlsGetValue(storageSlot));
    if (values != nullptr && values->count >= index)
        return values;
    const uintptr_t count = index + 8;
    auto* grown = static_cast<ThreadValues*>(heapAllocate(offsetof(ThreadValues, values) + count * sizeof(void*)));
    if (grown == nullptr)
        outOfStorage();
    grown->count = count;
    AcquireSRWLockExclusive(&storageLock);
    if (values != nullptr) {
        std::memcpy(grown->values, values->values, values->count * sizeof(void*));
        for (ThreadValues** link = &everyThread; *link != nullptr; link = &(*link)->next)
            if (*link == values) {
                *link = values->next;
                break;
            }
        HeapFree(GetProcessHeap(), 0, values);
    }
    grown->next = everyThread;
    everyThread = grown;
    ReleaseSRWLockExclusive(&storageLock);
    TlsSetValue(storageSlot, grown);
    return grown;
}

void releaseThreadStorage()
{
    for (ThreadValues* values = everyThread; values != nullptr;) {
        ThreadValues* next = values->next;
        for (uintptr_t i = 0; i < values->count; ++i)
            if (values->values[i] != nullptr)
                HeapFree(GetProcessHeap(), 0, static_cast<void**>(values->values[i])[-1]);
        HeapFree(GetProcessHeap(), 0, values);
        values = next;
    }
    everyThread = nullptr;
    if (storageSlot != TLS_OUT_OF_INDEXES)
        TlsFree(storageSlot);
    storageSlot = TLS_OUT_OF_INDEXES;
}

}  // namespace

// GCC's start-up code hands the module's frame tables to the shared GCC
// runtime when some other module of the process has loaded it, and to the
// module's own unwinder only otherwise. The module's exceptions are raised
// and caught by its own unwinder, which would then know none of its frames
// and end the process at the first one. So the tables go to the module's
// unwinder too: from the start of their section, which the shared runtime
// finds by one of the module's functions, as the start-up code gave it.
void prepareModuleRuntime(HINSTANCE instance)
{
    HMODULE shared = GetModuleHandleA(sharedGccRuntime);
    if (shared == nullptr)
        return;
    using FindFrame = const void* (*)(void* pc, dwarf_eh_bases* bases);
    auto findFrame =
        reinterpret_cast<FindFrame>(reinterpret_cast<void (*)()>(GetProcAddress(shared, "_Unwind_Find_FDE")));
    dwarf_eh_bases bases{};
    const void* frame =
        findFrame != nullptr ? findFrame(reinterpret_cast<void*>(&prepareModuleRuntime), &bases) : nullptr;
    if (frame == nullptr)
        return;
    framesHandedOver = sectionStartOf(instance, frame);
    if (framesHandedOver != nullptr)
        __register_frame(framesHandedOver);
}

// The frame tables handed over, every thread's thread-local values and
// their slot, the unwinder's semaphores and the emergency pool for
// exceptions.
void releaseModuleRuntime()
{
    if (framesHandedOver != nullptr) {
        __deregister_frame(framesHandedOver);
        framesHandedOver = nullptr;
    }
    releaseThreadStorage();
    closeRuntimeSemaphores();
    __gnu_cxx::__freeres();
}

extern "C" {

HANDLE WINAPI runtimeCreateSemaphore(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG most, LPCWSTR name)
{
    HANDLE semaphore = systemCreateSemaphore(attributes, initial, most, name);
    AcquireSRWLockExclusive(&semaphoresLock);
    if (semaphore != nullptr && runtimeSemaphoreCount < sizeof runtimeSemaphores / sizeof runtimeSemaphores[0])
        runtimeSemaphores[runtimeSemaphoreCount++] = semaphore;
    ReleaseSRWLockExclusive(&semaphoresLock);
    return semaphore;
}

int __gthr_win32_once(GthreadOnce* once, void (*function)())
{
    if (once == nullptr || function == nullptr)
        return EINVAL;
    if (__atomic_load_n(&once->done, __ATOMIC_ACQUIRE) == 0) {
        if (InterlockedIncrement(&once->started) == 0) {
            function();
            __atomic_store_n(&once->done, 1, __ATOMIC_RELEASE);
        } else {
            while (__atomic_load_n(&once->done, __ATOMIC_ACQUIRE) == 0)
                Sleep(0);
        }
    }
    return 0;
}

int __gthr_win32_key_create(unsigned long* key, void (*destructor)(void*))
{
    const DWORD slot = TlsAlloc();
    if (slot == TLS_OUT_OF_INDEXES)
        return static_cast<int>(GetLastError());
    *key = slot;
    return __mingwthr_key_dtor(slot, destructor);
}

int __gthr_win32_key_delete(unsigned long key)
{
    __mingwthr_remove_key_dtor(key);
    return TlsFree(key) != 0 ? 0 : static_cast<int>(GetLastError());
}

void* __gthr_win32_getspecific(unsigned long key)
{
    const DWORD error = GetLastError();
    void* value = TlsGetValue(key);
    SetLastError(error);
    return value;
}

int __gthr_win32_setspecific(unsigned long key, const void* value)
{
    return TlsSetValue(key, const_cast<void*>(value)) != 0 ? 0 : static_cast<int>(GetLastError());
}

void __gthr_win32_mutex_init_function(GthreadMutex* mutex)
{
    mutex->counter = -1;
    mutex->sema = nullptr;
}

void __gthr_win32_mutex_destroy(GthreadMutex*) {}

int __gthr_win32_mutex_lock(GthreadMutex* mutex)
{
    AcquireSRWLockExclusive(lockOf(&mutex->sema));
    return 0;
}

int __gthr_win32_mutex_trylock(GthreadMutex* mutex)
{
    return TryAcquireSRWLockExclusive(lockOf(&mutex->sema)) != 0 ? 0 : 1;
}

int __gthr_win32_mutex_unlock(GthreadMutex* mutex)
{
    ReleaseSRWLockExclusive(lockOf(&mutex->sema));
    return 0;
}

void __gthr_win32_recursive_mutex_init_function(GthreadRecursiveMutex* mutex)
{
    mutex->counter = -1;
    mutex->depth = 0;
    mutex->owner = 0;
    mutex->sema = nullptr;
}

int __gthr_win32_recursive_mutex_destroy(GthreadRecursiveMutex*)
{
    return 0;
}

// Only the owning thread finds its own id in owner.
int __gthr_win32_recursive_mutex_lock(GthreadRecursiveMutex* mutex)
{
    const DWORD self = GetCurrentThreadId();
    if (__atomic_load_n(&mutex->owner, __ATOMIC_RELAXED) != self) {
        AcquireSRWLockExclusive(lockOf(&mutex->sema));
        __atomic_store_n(&mutex->owner, self, __ATOMIC_RELAXED);
    }
    ++mutex->depth;
    return 0;
}

int __gthr_win32_recursive_mutex_trylock(GthreadRecursiveMutex* mutex)
{
    const DWORD self = GetCurrentThreadId();
    if (__atomic_load_n(&mutex->owner, __ATOMIC_RELAXED) != self) {
        if (TryAcquireSRWLockExclusive(lockOf(&mutex->sema)) == 0)
            return 1;
        __atomic_store_n(&mutex->owner, self, __ATOMIC_RELAXED);
    }
    ++mutex->depth;
    return 0;
}

int __gthr_win32_recursive_mutex_unlock(GthreadRecursiveMutex* mutex)
{
    if (--mutex->depth == 0) {
        __atomic_store_n(&mutex->owner, 0, __ATOMIC_RELAXED);
        ReleaseSRWLockExclusive(lockOf(&mutex->sema));
    }
    return 0;
}

void* __emutls_get_address(EmulatedVariable* variable)
{
    uintptr_t index = __atomic_load_n(&variable->location.index, __ATOMIC_ACQUIRE);
    if (index == 0) {
        AcquireSRWLockExclusive(&storageLock);
        if (storageSlot == TLS_OUT_OF_INDEXES)
            storageSlot = TlsAlloc();
        if (storageSlot == TLS_OUT_OF_INDEXES)
            outOfStorage();
        index = variable->location.index;
        if (index == 0) {
            index = ++variablesNumbered;
            __atomic_store_n(&variable->location.index, index, __ATOMIC_RELEASE);
        }
        ReleaseSRWLockExclusive(&storageLock);
    }
    ThreadValues* values = threadValuesFor(index);
    void*& value = values->values[index - 1];
    if (value == nullptr)
        value = newValue(*variable);
    return value;
}

// A variable several objects declare: the largest size and alignment, and
// an initial value if any has one.
void __emutls_register_common(EmulatedVariable* variable, uintptr_t size, uintptr_t align, const void* initialValue)
{
    if (variable->size < size) {
        variable->size = size;
        variable->initialValue = nullptr;
    }
    if (variable->align < align)
        variable->align = align;
    if (initialValue != nullptr && size == variable->size)
        variable->initialValue = initialValue;
}

}  // extern "C"
