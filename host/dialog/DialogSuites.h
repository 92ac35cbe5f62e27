// The host's tables of the dialog manager's suites, as the broker hands
// them to modules, and the two Basic suite slots that belong to dialogs.
// Every entry point reaches StandInDialogs::active(); without one they
// answer as for an unknown handle.
#pragma once

#include <cstdint>

#include "LumoSuites.h"

extern const LumoDialogSuite8 lumoDialogSuiteTable;
extern const LumoItemSuite8 lumoItemSuiteTable;
extern const LumoNotifierSuite1 lumoNotifierSuiteTable;
extern const LumoListSuite1 lumoListSuiteTable;
extern const LumoEntrySuite2 lumoEntrySuiteTable;
extern const LumoTrackerSuite1 lumoTrackerSuiteTable;
extern const LumoDrawerSuite5 lumoDrawerSuiteTable;
extern const LumoImageSuite1 lumoImageSuiteTable;

extern "C" {
void lumoNumberToText(float value, char* text, int32_t maxLength, int32_t maxDecimals, uint8_t trimZeros,
                      uint8_t percent);
void lumoYieldToHost(int32_t reservedA, int32_t reservedB, int32_t reservedC);
}
