// The host's parameter blocks and temporary-buffer routines, as the module
// and the stand-in host both see them. With 32-bit pointers the layout is
// the host's binary interface, checked field by field below; with 64-bit
// pointers the same structs are self-consistent between module and host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostSuites.h"

extern "C" {

// Progress routine: rows done so far, total rows.
typedef void (*ProgressProc)(int32_t done, int32_t total);
// Advance-state routine: takes the described rectangle, answers 0 to go on.
typedef int16_t (*AdvanceStateProc)(void);

typedef int16_t (*AllocateBufferProc)(int32_t size, int32_t* bufferId);
typedef void* (*LockBufferProc)(int32_t bufferId, uint8_t moveHigh);
typedef void (*UnlockBufferProc)(int32_t bufferId);
typedef void (*FreeBufferProc)(int32_t bufferId);
typedef void (*ReservedBufferProc)(void);

struct BufferProcs {
    int16_t version;
    int16_t numBufferProcs;
    AllocateBufferProc allocateProc;
    LockBufferProc lockProc;
    UnlockBufferProc unlockProc;
    FreeBufferProc freeProc;
    ReservedBufferProc reservedProc;  // must be present, never called
};

// The host's file specification record: a length-prefixed path at byte 8,
// which the host also terminates with a zero byte.
struct FileSpec {
    uint8_t reserved0[8];
    uint8_t pathLength;
    char path[256];
};

struct AboutParams {
    uint8_t reserved0[4];
    SuiteBroker* suiteBroker;
    void* pluginRef;  // null: no about box is shown
};

struct FormatParams {
    uint8_t reserved0[8];
    ProgressProc progressProc;
    int32_t openResult;  // 0 after a successful open
    uint8_t reserved16[24];
    const FileSpec* fileSpec;
    int16_t imageMode;
    int16_t imageRows;
    int16_t imageColumns;
    int16_t depth;
    int16_t planes;
    uint8_t reserved54[778];
    void* data;
    int16_t rectTop;
    int16_t rectLeft;
    int16_t rectBottom;
    int16_t rectRight;
    int16_t loPlane;
    int16_t hiPlane;
    int16_t colBytes;
    uint8_t reserved850[2];
    int32_t rowBytes;
    int32_t planeBytes;
    uint8_t reserved860[112];
    BufferProcs* bufferProcs;
    uint8_t reserved976[24];
    AdvanceStateProc advanceState;
    uint8_t reserved1004[24];
    int32_t maxValue;
    SuiteBroker* suiteBroker;
    void* pluginRef;  // null: the import dialog is not run
    uint8_t reserved1040[40];
    int32_t transparencyIndex;
    uint8_t reserved1084[12];
    uint8_t noInteraction;
    uint8_t reserved1097[3];
};

}  // extern "C"

inline constexpr int16_t imageModeGray8 = 1;
inline constexpr int16_t imageModeGray16 = 10;

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(BufferProcs, version) == 0);
static_assert(offsetof(BufferProcs, numBufferProcs) == 2);
static_assert(offsetof(BufferProcs, allocateProc) == 4);
static_assert(offsetof(BufferProcs, lockProc) == 8);
static_assert(offsetof(BufferProcs, unlockProc) == 12);
static_assert(offsetof(BufferProcs, freeProc) == 16);
static_assert(offsetof(BufferProcs, reservedProc) == 20);

static_assert(offsetof(FileSpec, pathLength) == 8);
static_assert(offsetof(FileSpec, path) == 9);

static_assert(offsetof(AboutParams, suiteBroker) == 4);
static_assert(offsetof(AboutParams, pluginRef) == 8);

static_assert(offsetof(FormatParams, progressProc) == 8);
static_assert(offsetof(FormatParams, openResult) == 12);
static_assert(offsetof(FormatParams, fileSpec) == 40);
static_assert(offsetof(FormatParams, imageMode) == 44);
static_assert(offsetof(FormatParams, imageRows) == 46);
static_assert(offsetof(FormatParams, imageColumns) == 48);
static_assert(offsetof(FormatParams, depth) == 50);
static_assert(offsetof(FormatParams, planes) == 52);
static_assert(offsetof(FormatParams, data) == 832);
static_assert(offsetof(FormatParams, rectTop) == 836);
static_assert(offsetof(FormatParams, rectLeft) == 838);
static_assert(offsetof(FormatParams, rectBottom) == 840);
static_assert(offsetof(FormatParams, rectRight) == 842);
static_assert(offsetof(FormatParams, loPlane) == 844);
static_assert(offsetof(FormatParams, hiPlane) == 846);
static_assert(offsetof(FormatParams, colBytes) == 848);
static_assert(offsetof(FormatParams, rowBytes) == 852);
static_assert(offsetof(FormatParams, planeBytes) == 856);
static_assert(offsetof(FormatParams, bufferProcs) == 972);
static_assert(offsetof(FormatParams, advanceState) == 1000);
static_assert(offsetof(FormatParams, maxValue) == 1028);
static_assert(offsetof(FormatParams, suiteBroker) == 1032);
static_assert(offsetof(FormatParams, pluginRef) == 1036);
static_assert(offsetof(FormatParams, transparencyIndex) == 1080);
static_assert(offsetof(FormatParams, noInteraction) == 1096);
#endif
