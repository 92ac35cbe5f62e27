// Thousands of loads of the module into a host that another compiler built
// (ForeignHost.h), each with an import on worker threads and an exception
// inside the module, leave the process as they found it.
#include <gtest/gtest.h>

#include <windows.h>
#include <winternl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ForeignHost.h"
#include "HostProtocol.h"
#include "ModuleThreads.h"

namespace {

// What the process holds of the system: the next TLS slot, its handles and
// its committed private memory. Wine 8 answers 0 to GetProcessHandleCount
// and to PROCESS_MEMORY_COUNTERS_EX.PrivateUsage, so the handles are counted
// in the system's handle table and the private memory by walking the
// address space, which on Windows gives the same figures.
struct ProcessHoldings {
    DWORD nextTlsSlot;
    ULONG handles;
    SIZE_T privateBytes;

    static ProcessHoldings now()
    {
        ProcessHoldings holdings{};
        holdings.nextTlsSlot = TlsAlloc();
        TlsFree(holdings.nextTlsSlot);
        holdings.handles = handleCount();
        MEMORY_BASIC_INFORMATION region{};
        for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;) {
            if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
                holdings.privateBytes += region.RegionSize;
            const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
            if (next <= at)
                break;
            at = next;
        }
        return holdings;
    }

    static ULONG handleCount()
    {
        struct Entry {
            ULONG process;
            BYTE type;
            BYTE flags;
            USHORT value;
            PVOID object;
            ACCESS_MASK access;
        };
        struct Table {
            ULONG count;
            Entry entries[1];
        };
        constexpr SYSTEM_INFORMATION_CLASS systemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
        std::vector<char> buffer(1 << 20);
        ULONG length = 0;
        while (NtQuerySystemInformation(systemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                                        &length) != 0)
            buffer.resize(buffer.size() * 2);
        const Table& table = *reinterpret_cast<const Table*>(buffer.data());
        ULONG count = 0;
        for (ULONG i = 0; i < table.count; ++i)
            count += table.entries[i].process == GetCurrentProcessId() ? 1 : 0;
        return count;
    }
};

TEST(ForeignHost, ThousandsOfLoadsImportsAndUnloadsLeaveNothingBehind)
{
    constexpr int cycles = 3000;
    // By then the system and the host have made what they keep for good.
    constexpr int settledAfter = 20;
    // Workers for every pass, so that threads start and end in each call.
    SetEnvironmentVariableA(moduleThreadsVariable, "2");
    ProcessHoldings settled{};
    const auto start = std::chrono::steady_clock::now();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        {
            ForeignHost foreign(FITS_MODULE_PATH, platformDefault);
            ASSERT_EQ(foreign.host.importFile(std::string(FITS_SAMPLE_DIR) + "/float-nan.fits"), resultSuccess) << "cycle " << cycle;
            // Raised and caught inside the module: its runtime's exception
            // stack, in thread-local storage.
            ASSERT_EQ(foreign.host.about(), resultCancelled) << "cycle " << cycle;
            ASSERT_TRUE(foreign.faults.empty()) << "cycle " << cycle << "\n" << foreign.faultText();
        }
        if (cycle == settledAfter)
            settled = ProcessHoldings::now();
    }
    const ProcessHoldings after = ProcessHoldings::now();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("after %d and %d cycles (%.1f s): next TLS slot %lu and %lu, handles %lu and %lu, private bytes %lu "
                "and %lu\n",
                settledAfter, cycles, seconds, static_cast<unsigned long>(settled.nextTlsSlot),
                static_cast<unsigned long>(after.nextTlsSlot), static_cast<unsigned long>(settled.handles),
                static_cast<unsigned long>(after.handles), static_cast<unsigned long>(settled.privateBytes),
                static_cast<unsigned long>(after.privateBytes));
    EXPECT_EQ(after.nextTlsSlot, settled.nextTlsSlot);
    EXPECT_EQ(after.handles, settled.handles);
    // One page a cycle would be 12 MB.
    EXPECT_LE(after.privateBytes, settled.privateBytes + (SIZE_T{1} << 20));
}

}  // namespace
