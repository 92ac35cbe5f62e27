// The module inside a host that another compiler built (ForeignHost.h): a
// shared GCC runtime loaded beforehand changes nothing, every floating-point
// state of the host gives the same pictures and gets its state back, and a
// handler written in C serves the generic dialog procedure.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ActionScript.h"
#include "CDialogHandler.h"
#include "ForeignHost.h"
#include "HostProtocol.h"
#include "ModuleDialogs.h"

namespace {

const std::string sampleDir = FITS_SAMPLE_DIR;

// The exceptions hosts unmask to catch faults of their own: invalid
// operation, division by zero and overflow (x87 and SSE mask bits).
constexpr uint16_t x87Faults = 0x01 | 0x04 | 0x08;
constexpr uint32_t sseFaults = 0x0080 | 0x0200 | 0x0400;

const HostFloatingPoint hostStates[] = {
    platformDefault,
    {"24-bit x87 precision", 0x007F, 0x1F80},
    {"flush to zero, denormals are zero", 0x027F, 0x1F80 | 0x8000 | 0x0040},
    {"rounding up", 0x0A7F, 0x5F80},
    {"rounding down", 0x067F, 0x3F80},
    {"rounding toward zero", 0x0E7F, 0x7F80},
    {"SSE exceptions unmasked", 0x027F, 0x1F80 & ~sseFaults},
    {"x87 exceptions unmasked", 0x027F & ~x87Faults, 0x1F80},
};

std::unique_ptr<ActionScript> script(const std::string& actions)
{
    std::istringstream text(actions);
    return std::make_unique<ActionScript>(parseUserActions(text, "test"));
}

// A trap of the floating-point unit ends the program with the case that
// raised it, rather than as a crash without a word.
const char* currentCase = "";

LONG CALLBACK reportTrap(EXCEPTION_POINTERS* exception)
{
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    if ((code >= EXCEPTION_FLT_DENORMAL_OPERAND && code <= EXCEPTION_FLT_UNDERFLOW) ||
        code == STATUS_FLOAT_MULTIPLE_FAULTS || code == STATUS_FLOAT_MULTIPLE_TRAPS) {
        std::fprintf(stderr, "floating-point trap %08lX in %s\n", static_cast<unsigned long>(code), currentCase);
        std::fflush(stderr);
        ExitProcess(3);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

class TrapReport {
public:
    TrapReport() : handler_(AddVectoredExceptionHandler(1, &reportTrap)) {}
    ~TrapReport() { RemoveVectoredExceptionHandler(handler_); }
    TrapReport(const TrapReport&) = delete;
    TrapReport& operator=(const TrapReport&) = delete;

private:
    void* handler_;
};

// The mingw packages' GCC runtime DLL, which other plug-ins of a host may
// bring: the module's unwinding must not go to it.
TEST(ForeignHost, BesideTheSharedGccRuntimeAboutRefusalCancelAndImportEachEndAsTheyShould)
{
    ASSERT_NE(LoadLibraryA(FITS_SHARED_GCC_RUNTIME), nullptr);
    ForeignHost foreign(FITS_MODULE_PATH, platformDefault);
    PluginHost& host = foreign.host;
    host.noInteraction = false;
    host.withDialogs = true;

    // The about box always ends as cancelled, by a raised object.
    std::unique_ptr<ActionScript> actions = script("click 1\n");
    host.dialogs.user = [&](ModalDialog& dialog) { actions->play(dialog); };
    EXPECT_EQ(host.about(), resultCancelled);

    EXPECT_EQ(host.importFile(sampleDir + "/garbage.fits"), resultCancelled);
    EXPECT_EQ(host.services.alerts.size(), 1u);

    actions = script("cancel\n");
    EXPECT_EQ(host.importFile(sampleDir + "/starfield.fits"), resultCancelled);

    actions = script("ok\n");
    EXPECT_EQ(host.importFile(sampleDir + "/starfield.fits"), resultSuccess);
    EXPECT_EQ(host.receiver.picture.width, 512);
    EXPECT_TRUE(foreign.faults.empty()) << foreign.faultText();
}

// A user who picks the log stretch, moves both levels far out, shows the
// histogram's axis logarithmic and accepts: passes over the plane, level
// edits placed and parsed, the histogram's scale, the preview.
const char dialogSession[] =
    "choose 37 1\n"
    "type 43 \"-1e30\"\n"
    "type 45 \"1e30\"\n"
    "click 25\n"
    "check 54\n"
    "ok\n";

struct ImportOutcome {
    int16_t result;
    Picture picture;
    std::string faults;
    // What the user could not do, and the actions left undone.
    std::string userFailure;
    size_t actionsLeft;
};

ImportOutcome importIn(const HostFloatingPoint& state, const std::string& file, bool withDialog)
{
    ForeignHost foreign(FITS_MODULE_PATH, state);
    PluginHost& host = foreign.host;
    std::unique_ptr<ActionScript> actions = script(dialogSession);
    if (withDialog) {
        host.noInteraction = false;
        host.withDialogs = true;
        host.dialogs.user = [&](ModalDialog& dialog) { actions->play(dialog); };
    }
    const int16_t result = host.importFile(file);
    std::string userFailure;
    for (const DialogRun& run : host.dialogs.runs)
        userFailure += run.failure;
    return {result, host.receiver.picture, foreign.faultText(), userFailure, withDialog ? actions->remaining() : 0};
}

TEST(ForeignHost, EveryHostStateGivesTheDefaultStatesPicturesAndGetsItsStateBack)
{
    const TrapReport traps;
    const char* const samples[] = {"starfield.fits", "constant.fits", "float-inf.fits", "float64.fits", "int32.fits",
                                   "mosaic_nan_border.fits"};
    for (const char* sample : samples) {
        const std::string file = sampleDir + "/" + sample;
        for (bool withDialog : {false, true}) {
            currentCase = "the default state";
            const ImportOutcome expected = importIn(platformDefault, file, withDialog);
            ASSERT_EQ(expected.result, resultSuccess) << sample;
            ASSERT_EQ(expected.userFailure, "") << sample;
            ASSERT_EQ(expected.actionsLeft, 0u) << sample;
            for (const HostFloatingPoint& state : hostStates) {
                const std::string name =
                    std::string(sample) + (withDialog ? " through the dialog" : "") + " in " + state.name;
                SCOPED_TRACE(name);
                currentCase = name.c_str();
                const ImportOutcome outcome = importIn(state, file, withDialog);
                EXPECT_EQ(outcome.result, resultSuccess);
                EXPECT_EQ(outcome.userFailure, "");
                EXPECT_EQ(outcome.faults, "");
                EXPECT_EQ(outcome.picture.depth, expected.picture.depth);
                EXPECT_TRUE(outcome.picture.planes == expected.picture.planes);
            }
        }
    }
}

TEST(ForeignHost, AHandlerWrittenAsACTableServesTheGenericDialogProcedure)
{
    const TrapReport traps;
    HMODULE module = LoadLibraryA(FITS_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    genericProcOfModule = reinterpret_cast<DLGPROC>(reinterpret_cast<void (*)()>(GetProcAddress(module, "_GenericProc@16")));
    ASSERT_NE(genericProcOfModule, nullptr);
    for (const HostFloatingPoint& state : hostStates) {
        SCOPED_TRACE(state.name);
        currentCase = state.name;
        ForeignHost foreign(FITS_MODULE_PATH, state);
        CDialogHandler handler;
        initCDialogHandler(&handler, state.x87, state.sse);
        const INT_PTR ended = DialogBoxParamA(module, MAKEINTRESOURCEA(aboutDialogId), nullptr, &foreignGenericProc,
                                              reinterpret_cast<LPARAM>(&handler));
        EXPECT_EQ(ended, IDOK);
        EXPECT_EQ(handler.inits, 1);
        EXPECT_NE(handler.window, nullptr);
        ASSERT_GE(handler.commandCount, 1);
        EXPECT_EQ(handler.commands[handler.commandCount - 1], IDOK);
        EXPECT_GT(handler.messages, 0);
        EXPECT_EQ(handler.destroyed, 0);
        EXPECT_EQ(handler.callsInOtherStates, 0);
        EXPECT_GT(foreign.entries, 1);
        EXPECT_EQ(foreign.faultText(), "");
    }
    FreeLibrary(module);
}

}  // namespace
