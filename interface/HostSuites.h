// The host's suite broker and the function tables of the suites the module
// calls. This is the one place that knows the positions in those tables;
// positions the module never calls are kept as reserved slots.
#pragma once

#include <cstdint>

extern "C" {

typedef uint32_t BrokerError;  // 0 = success, otherwise a four-character code

struct SuiteBroker {
    BrokerError (*acquireSuite)(const char* name, int32_t version, const void** table);
    BrokerError (*releaseSuite)(const char* name, int32_t version);
    void (*reserved2)(void);
    BrokerError (*allocateBlock)(uint32_t size, void** address);
    BrokerError (*freeBlock)(void* address);
};

struct HostHandleRecord;  // opaque to the module
typedef HostHandleRecord* HostHandle;

struct HandleSuite2 {
    HostHandle (*newHandle)(int32_t size);
    void (*reserved1)(void);
    void (*reserved2)(void);
    void (*setLock)(HostHandle handle, uint8_t lock, void** address, uint8_t* oldLock);
};

struct HostZStringRecord;  // opaque to the module
typedef HostZStringRecord* ZString;

struct ZStringSuite1 {
    void (*reserved0)(void);
    BrokerError (*makeFromText)(const char* text, uint32_t length, ZString* string);
};

struct ProgressSuite1 {
    void (*reserved0)(void);
    void (*reserved1)(void);
    void (*reserved2)(void);
    void (*setTaskText)(ZString text);
};

struct LumoBasicSuite8 {
    void (*reserved0)(void);
    void (*reserved1)(void);
    void (*reserved2)(void);
    BrokerError (*errorAlert)(const char* message);
    void (*reserved4[10])(void);
    // Writes value with up to maxDecimals decimals into text, which holds
    // maxLength bytes with the terminator; trimZeros drops trailing zeros
    // and a bare point, percent appends "%".
    void (*numberToText)(float value, char* text, int32_t maxLength, int32_t maxDecimals, uint8_t trimZeros,
                         uint8_t percent);
    void (*reserved15[14])(void);
    // Lets the host catch up with its own work; the arguments are 0.
    void (*yieldToHost)(int32_t reservedA, int32_t reservedB, int32_t reservedC);
};

}  // extern "C"

// Names and versions under which the broker hands out the tables above.
inline constexpr char handleSuiteName[] = "Tessary Handle Suite for Plug-ins";
inline constexpr int32_t handleSuiteVersion = 2;
inline constexpr char progressSuiteName[] = "Tessary Progress Suite for Plug-ins";
inline constexpr int32_t progressSuiteVersion = 1;
inline constexpr char zstringSuiteName[] = "KV ZString Suite";
inline constexpr int32_t zstringSuiteVersion = 1;
inline constexpr char lumoBasicSuiteName[] = "Lumo Basic Suite";
inline constexpr int32_t lumoBasicSuiteVersion = 8;
