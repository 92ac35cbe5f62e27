// The calling protocol between host and module: the entry point, the
// selectors and the result codes the module answers.
#pragma once

#include <cstdint>

extern "C" {
// The data word is a pointer-sized word the host keeps for the module.
typedef void (*PluginMainProc)(int16_t selector, void* params, intptr_t* data, int16_t* result);
}

// The entry point's name is the module's own, given by its property list.
// ELF reads '@' in a symbol name as a version, so the generic dialog
// procedure that Windows exports as "_GenericProc@16" is exported here
// with '@' spelled '$'.
inline constexpr char genericProcSymbol[] = "_GenericProc$16";

inline constexpr int16_t selectorAbout = 0;
inline constexpr int16_t selectorReadPrepare = 1;
inline constexpr int16_t selectorReadStart = 2;
inline constexpr int16_t selectorReadContinue = 3;
inline constexpr int16_t selectorReadFinish = 4;
// The host's other phases come in fours like reading: prepare, start,
// continue, finish. A reader does no work in them, but their finish
// selectors end the object as selectorReadFinish does.
inline constexpr int16_t selectorOptionsFinish = 8;
inline constexpr int16_t selectorEstimateFinish = 12;
inline constexpr int16_t selectorWriteFinish = 16;
inline constexpr int16_t selectorLastFormat = 17;

inline constexpr int16_t resultSuccess = 0;
inline constexpr int16_t resultBrokerFailure = -1;
inline constexpr int16_t resultGeneralFailure = -50;
inline constexpr int16_t resultNoMemory = -108;
inline constexpr int16_t resultCancelled = -128;
inline constexpr int16_t resultFileUnreadable = -30501;
inline constexpr int16_t resultSuiteMissing = -30900;
inline constexpr int16_t resultCannotDo = -30901;
